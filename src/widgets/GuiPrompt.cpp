/*
 * Answers each Prompt question with a Qt standard dialog parented to m_parent, all under the same
 * window title. The yes/no and OK questions default to the negative button (Cancel or No), so
 * Enter alone never confirms. yesNoCancel maps any result other than Yes or No to Cancel. File
 * questions return an empty string when cancelled. choice() opens an AuswahlDialog with this
 * prompt, so that dialog's own warnings appear through the same message boxes.
 */
#include "widgets/GuiPrompt.h"

#include "widgets/AuswahlDialog.h"

#include <QFileDialog>
#include <QMessageBox>

namespace ralivo {

namespace {
const QString kTitle = QStringLiteral("Tischtennis Ralivo 5.0");
}

void GuiPrompt::info(const QString& text) {
    QMessageBox::information(m_parent, kTitle, text);
}

void GuiPrompt::warning(const QString& text) {
    QMessageBox::warning(m_parent, kTitle, text);
}

void GuiPrompt::error(const QString& text) {
    QMessageBox::critical(m_parent, kTitle, text);
}

bool GuiPrompt::confirm(const QString& text) {
    return QMessageBox::warning(m_parent, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
}

bool GuiPrompt::yesNo(const QString& text) {
    return QMessageBox::question(m_parent, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Prompt::Answer GuiPrompt::yesNoCancel(const QString& text) {
    switch (QMessageBox::question(m_parent, kTitle, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString GuiPrompt::saveFileName(const QString& title, const QString& filter, const QString& defaultSuffix,
                                const QString& proposedPath) {
    QFileDialog dlg(m_parent, title, proposedPath, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.selectFile(proposedPath);
    // selectedFiles() is checked for emptiness first, because first() must not be called on an
    // empty list.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

QString GuiPrompt::openFileName(const QString& title, const QString& filter, const QString& startDir) {
    return QFileDialog::getOpenFileName(m_parent, title, startDir, filter);
}

int GuiPrompt::choice(const Auswahl& auswahl) {
    return AuswahlDialog::waehlen(*this, auswahl, m_parent);
}

} // namespace ralivo
