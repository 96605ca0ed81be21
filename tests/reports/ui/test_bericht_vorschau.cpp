/*
 * Tests the report preview window. It is built either from a Liste, whose rows are laid out into
 * pages, or from a plain Dokument. Its named actions cover printing, PDF and RTF export, zoom,
 * paging and search, and a spin box shows the current page. Search moves to the next page that
 * contains the text. Saving asks the prompt for a file name preset from the export name. Only when
 * a file is actually written does it set ausgegeben and emit gedrucktOderGespeichert.
 */
#include "reports/ui/BerichtVorschau.h"
#include "support/ScriptPrompt.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// 100 rows: three pages; "Zeilentext 60" stands on page 2, "Zeilentext 99" on page 3.
Liste hundertZeilen() {
    Liste l;
    // The slash in the export name is shown unchanged as the window title, but the proposed file
    // name gets "_" in its place ("Teilnehmer_liste.pdf").
    l.definition.exportName = QStringLiteral("Teilnehmer/liste");
    l.definition.titel = {QStringLiteral("Teilnehmerliste")};
    l.definition.spalten = {ListenSpalte{QStringLiteral("Name"), 0, 100}};
    // 100 one-cell rows are enough for the layout to spread over three pages.
    for (int i = 1; i <= 100; ++i) {
        Band b;
        b.zellen = {QStringLiteral("Zeilentext %1").arg(i)};
        l.baender.push_back(b);
    }
    return l;
}

// Keeps the file names the save dialog was preset with.
struct VorschlagPrompt : ScriptPrompt {
    QStringList vorschlaege;
    QString saveFileName(const QString& title, const QString& filter, const QString& suffix,
                         const QString& vorschlag) override {
        // The proposal is recorded before delegating, so the scripted answers of ScriptPrompt
        // still decide the chosen file.
        vorschlaege << vorschlag;
        return ScriptPrompt::saveFileName(title, filter, suffix, vorschlag);
    }
};

} // namespace

TEST(BerichtVorschau, ShowsThePagesAndNavigates) {
    ScriptPrompt prompt;
    BerichtVorschau v(prompt, hundertZeilen());
    v.show();
    EXPECT_EQ(v.windowTitle(), "Teilnehmer/liste");
    // A new preview shows all three pages, fits them to the width and starts on page 1.
    EXPECT_EQ(v.vorschau()->pageCount(), 3);
    EXPECT_EQ(v.vorschau()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_EQ(v.aktuelleSeite(), 1);
    for (const char* a : {"drucken", "pdf", "rtf", "zoomIn", "zoomOut", "seitenbreite", "ganzeSeite", "erste",
                          "vorige", "naechste", "letzte", "einrichten", "suchen"})
        EXPECT_NE(v.aktion(a), nullptr) << a;

    // "vorige" on page 1 stays on page 1, and "naechste" on the last page stays there too: paging
    // stops at both ends.
    v.aktion("vorige")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 1);
    v.aktion("naechste")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 2);
    EXPECT_EQ(v.seitenFeld()->value(), 2);
    v.aktion("letzte")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 3);
    v.aktion("naechste")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 3);
    v.aktion("erste")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 1);
    // Setting the page spin box moves the preview as well; both stay in step in each direction.
    v.seitenFeld()->setValue(2);
    EXPECT_EQ(v.aktuelleSeite(), 2);
    // Paging never asks or tells the user anything.
    EXPECT_TRUE(prompt.empty());
}

TEST(BerichtVorschau, SearchGoesToTheNextPageWithTheText) {
    ScriptPrompt prompt;
    BerichtVorschau v(prompt, hundertZeilen());
    v.show();
    // The lower-case text still finds "Zeilentext 60", so search ignores case.
    v.suchtext()->setText("zeilentext 60");
    v.aktion("suchen")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 2);
    v.suchtext()->setText("Zeilentext 9");
    v.aktion("suchen")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 3); // "Zeilentext 90" on page 2 is passed over: the search goes on
    EXPECT_TRUE(prompt.empty());
    v.suchtext()->setText("Meier");
    v.aktion("suchen")->trigger();
    EXPECT_EQ(v.aktuelleSeite(), 3);
    // When nothing is found the page does not change, and exactly one message is shown.
    EXPECT_EQ(prompt.texts(), QStringList{"Der Suchtext wurde nicht gefunden!"});
}

TEST(BerichtVorschau, SavesPdfAndRtfAndTellsTheCaller) {
    QTemporaryDir dir;
    VorschlagPrompt prompt;
    BerichtVorschau v(prompt, hundertZeilen());
    QSignalSpy spy(&v, &BerichtVorschau::gedrucktOderGespeichert);
    EXPECT_FALSE(v.ausgegeben());

    // An empty file name counts as cancelled: nothing is written and ausgegeben stays false, but
    // the proposal was still recorded.
    prompt.answerFile(QString()); // cancelled
    v.aktion("pdf")->trigger();
    EXPECT_FALSE(v.ausgegeben());
    ASSERT_EQ(prompt.vorschlaege.size(), 1);
    EXPECT_TRUE(prompt.vorschlaege[0].endsWith("/Teilnehmer_liste.pdf"))
        << prompt.vorschlaege[0].toStdString();

    const QString pdf = dir.filePath("liste.pdf");
    prompt.answerFile(pdf);
    v.aktion("pdf")->trigger();
    EXPECT_TRUE(v.ausgegeben());
    // The signal fires once for each file that was written.
    EXPECT_EQ(spy.count(), 1);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The written file starts with the PDF header.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));

    // The next proposal is in the folder used last.
    const QString rtf = dir.filePath("liste.rtf");
    prompt.answerFile(rtf);
    v.aktion("rtf")->trigger();
    EXPECT_EQ(prompt.vorschlaege.last(), dir.filePath("Teilnehmer_liste.rtf"));
    EXPECT_TRUE(QFile::exists(rtf));
    EXPECT_EQ(spy.count(), 2);

    // The subfolder "kein" does not exist in the fresh temporary folder, so writing fails. The
    // user gets a message and the signal count stays at 2.
    const QString falsch = dir.filePath("kein/x.pdf");
    prompt.answerFile(falsch);
    v.aktion("pdf")->trigger();
    EXPECT_EQ(prompt.lastText(), "Die Datei " + falsch + " kann nicht geschrieben werden.");
    EXPECT_EQ(spy.count(), 2);
}

TEST(BerichtVorschau, ADocumentWithoutListHasNoRtf) {
    ScriptPrompt prompt;
    Dokument d;
    d.exportName = "Urkunden";
    d.seiten.resize(2);
    BerichtVorschau v(prompt, d);
    // A document that was not built from a list has no RTF action at all, and its page count is
    // the size of seiten.
    EXPECT_EQ(v.aktion("rtf"), nullptr);
    EXPECT_EQ(v.vorschau()->pageCount(), 2);
}
