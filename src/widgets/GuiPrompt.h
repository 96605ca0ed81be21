/*
 * Declares the message-box implementation of Prompt. Every question opens over m_parent, which may
 * be null and can be swapped later with setParent().
 */
#pragma once

#include "core/Prompt.h"

class QWidget;

namespace ralivo {

// Prompt answered by the user through message boxes and file dialogs.
class GuiPrompt : public Prompt {
  public:
    explicit GuiPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void info(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    bool yesNo(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                         const QString& proposedPath) override;
    QString openFileName(const QString& title, const QString& filter, const QString& startDir) override;
    int choice(const Auswahl& auswahl) override;

  private:
    // Not owned; the widget it points to must outlive every question asked while it is set.
    QWidget* m_parent;
};

} // namespace ralivo
