#pragma once

#include "core/Prompt.h"

#include <cstdio>

namespace ralivo {

// Benchmarks have nobody to ask: texts go to stderr, questions get the answers given here.
class BenchPrompt : public Prompt {
  public:
    // zustimmen answers confirm, ja answers yesNo (and Yes/Cancel for yesNoCancel).
    explicit BenchPrompt(bool zustimmen = false, bool ja = false, bool infosZeigen = true)
        : m_zustimmen(zustimmen), m_ja(ja), m_infos(infosZeigen) {}
    void info(const QString& t) override {
        if (m_infos)
            melden(t);
    }
    void warning(const QString& t) override { melden(t); }
    void error(const QString& t) override { melden(t); }
    bool confirm(const QString& t) override { return melden(t), m_zustimmen; }
    bool yesNo(const QString& t) override { return melden(t), m_ja; }
    Answer yesNoCancel(const QString& t) override { return melden(t), m_ja ? Answer::Yes : Answer::Cancel; }
    QString saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }

  private:
    static void melden(const QString& t) { std::fprintf(stderr, "Meldung: %s\n", qPrintable(t)); }
    bool m_zustimmen, m_ja, m_infos;
};

} // namespace ralivo
