#pragma once

#include "core/Prompt.h"

#include <cstdio>

namespace ralivo {

// ralivo-cli has nobody to ask: messages go to stderr, questions get the cautious answer.
class CliPrompt : public Prompt {
  public:
    void info(const QString& text) override { print(text); }
    void warning(const QString& text) override { print(text); }
    void error(const QString& text) override { print(text); }
    bool confirm(const QString& text) override {
        print(text);
        return false;
    }
    bool yesNo(const QString& text) override {
        print(text);
        return false;
    }
    Answer yesNoCancel(const QString& text) override {
        print(text);
        return Answer::Cancel;
    }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    int choice(const Auswahl& auswahl) override {
        print(auswahl.feld);
        return -1;
    }

    static void print(const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
    }
};

// Questions go to stderr and are answered Yes only when --yes was given.
class CliJaNein : public CliPrompt {
  public:
    explicit CliJaNein(bool ja) : m_ja(ja) {}
    bool confirm(const QString& text) override { return yesNo(text); }
    bool yesNo(const QString& text) override {
        print(text);
        return m_ja;
    }
    Answer yesNoCancel(const QString& text) override { return yesNo(text) ? Answer::Yes : Answer::No; }

  protected:
    bool ja() const { return m_ja; }

  private:
    bool m_ja;
};

// Deletion confirmations are answered with OK and not printed.
class CliZustimmung : public CliPrompt {
  public:
    bool confirm(const QString&) override { return true; }
};

} // namespace ralivo
