/*
 * Tests ZweiListenDialog, which moves keyed entries between a source and a destination list with
 * the buttons "hin", "zurueck", "alleHin" and "alleZurueck". Picker owns a scripted prompt and the
 * dialog, fills both lists, and clicks buttons by object name. Each test checks the lists' keys in
 * order, the selection left behind, which buttons are enabled, and that no message was shown. The
 * last test closes the dialog with OK and reads the destination keys afterwards.
 */
#include "support/ScriptPrompt.h"
#include "widgets/ZweiListenDialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ralivo;
using namespace ralivo::test;

namespace {

using E = ZweiListenDialog::Eintrag;

// Keys in list order, for comparing whole lists at once.
std::vector<int> schluessel(const std::vector<E>& e) {
    std::vector<int> r;
    for (const auto& x : e)
        r.push_back(x.schluessel);
    return r;
}

// Indices of the selected rows, ascending.
std::vector<int> auswahl(const QListWidget* l) {
    std::vector<int> r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->isSelected())
            r.push_back(i);
    return r;
}

// Clears first, so only the given rows end up selected.
void waehlen(QListWidget* l, const std::vector<int>& zeilen) {
    l->clearSelection();
    for (int z : zeilen)
        l->item(z)->setSelected(true);
}

QPushButton* knopf(const ZweiListenDialog& d, const char* name) {
    return d.findChild<QPushButton*>(QString::fromLatin1(name));
}

// prompt is declared before d so it is built first, since d is constructed with it.
struct Picker {
    ScriptPrompt prompt;
    ZweiListenDialog d{prompt, QStringLiteral("Optionen  - Tische "), QStringLiteral("Tische Sporthallen"),
                       QStringLiteral("Ausgewählte Tische")};
    Picker(const std::vector<E>& links, const std::vector<E>& rechts) { d.setzen(links, rechts); }
    void klick(const char* name) { QTest::mouseClick(knopf(d, name), Qt::LeftButton); }
};

// Four entries keyed 11 to 14, kept apart from the 99 used as a destination entry.
const std::vector<E> kVier = {{11, QStringLiteral("Tisch 1")},
                              {12, QStringLiteral("Tisch 2")},
                              {13, QStringLiteral("Tisch 3")},
                              {14, QStringLiteral("Tisch 4")}};

} // namespace

// ">" and "<" move the selected entries to the end of the other list, walked from the last
// to the first; the first selected position of the list moved from stays selected.
TEST(ZweiListen, SelectedEntriesMoveInReverseAndTheSelectionIsKeptAndClamped) {
    // In "two, arriving reversed", entries 11 and 13 are selected; walked from the last, 13 and
    // then 11 are appended after 99, giving 99, 13, 11, and position 0, now holding 12, stays
    // selected. When the last position is moved, the selection drops to the new last row, 2.
    const struct {
        const char* name;
        std::vector<int> gewaehlt;
        std::vector<int> links, rechts;
        std::vector<int> auswahlLinks;
    } faelle[] = {
        {"one in the middle", {1}, {11, 13, 14}, {99, 12}, {1}},
        {"two, arriving reversed", {0, 2}, {12, 14}, {99, 13, 11}, {0}},
        {"the last one, selection clamped", {3}, {11, 12, 13}, {99, 14}, {2}},
        {"the last two, selection clamped", {2, 3}, {11, 12}, {99, 14, 13}, {1}},
        {"nothing selected moves nothing, the first entry is selected", {}, {11, 12, 13, 14}, {99}, {0}},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case starts with entry 99 in the destination list.
        Picker p(kVier, {{99, QStringLiteral("Tisch 9")}});
        waehlen(p.d.quellListe(), f.gewaehlt);
        p.klick("hin");
        EXPECT_EQ(schluessel(p.d.quelle()), f.links);
        EXPECT_EQ(schluessel(p.d.ziel()), f.rechts);
        EXPECT_EQ(p.d.zielSchluessel(), f.rechts);
        EXPECT_EQ(auswahl(p.d.quellListe()), f.auswahlLinks);
        EXPECT_TRUE(auswahl(p.d.zielListe()).empty());
        EXPECT_TRUE(p.prompt.empty());
    }

    // The same rule works in reverse: destination rows 1 and 3 (12 and 14) arrive in the source as
    // 14, 12, and row 1 stays selected in the destination.
    Picker p({}, kVier);
    waehlen(p.d.zielListe(), {1, 3});
    p.klick("zurueck");
    EXPECT_EQ(schluessel(p.d.quelle()), (std::vector<int>{14, 12}));
    EXPECT_EQ(schluessel(p.d.ziel()), (std::vector<int>{11, 13}));
    EXPECT_EQ(auswahl(p.d.zielListe()), std::vector<int>{1});
    EXPECT_EQ(p.d.ziel()[0].text, QStringLiteral("Tisch 1"));
}

// ">>" and "<<" move every entry; buttons are enabled only while their source has entries.
TEST(ZweiListen, AllEntriesMoveAndTheButtonsFollowTheLists) {
    Picker p(kVier, {});
    // Checks each single-move button together with its move-all partner.
    auto stand = [&](bool hin, bool zurueck) {
        EXPECT_EQ(knopf(p.d, "hin")->isEnabled(), hin);
        EXPECT_EQ(knopf(p.d, "alleHin")->isEnabled(), hin);
        EXPECT_EQ(knopf(p.d, "zurueck")->isEnabled(), zurueck);
        EXPECT_EQ(knopf(p.d, "alleZurueck")->isEnabled(), zurueck);
    };
    stand(true, false);
    EXPECT_EQ(knopf(p.d, "hin")->text(), QStringLiteral(">"));
    EXPECT_EQ(knopf(p.d, "alleZurueck")->text(), QStringLiteral("<<"));

    p.klick("alleHin");
    EXPECT_TRUE(p.d.quelle().empty());
    // Moving all also walks from the last entry, so the order arrives reversed.
    EXPECT_EQ(schluessel(p.d.ziel()), (std::vector<int>{14, 13, 12, 11}));
    stand(false, true);

    waehlen(p.d.zielListe(), {0});
    p.klick("zurueck");
    stand(true, true);

    p.klick("alleZurueck");
    // The source already held 14; the destination's 13, 12, 11 arrive reversed after it.
    EXPECT_EQ(schluessel(p.d.quelle()), (std::vector<int>{14, 11, 12, 13}));
    EXPECT_TRUE(p.d.ziel().empty());
    stand(true, false);
    // A disabled button does nothing.
    p.klick("zurueck");
    EXPECT_EQ(p.d.quelle().size(), 4u);
}

// OK closes with OK and leaves the destination to the caller.
TEST(ZweiListen, OkClosesAndTheCallerReadsTheDestination) {
    Picker p(kVier, {});
    waehlen(p.d.quellListe(), {2});
    p.klick("hin");
    EXPECT_EQ(p.d.zielSchluessel(), std::vector<int>{13});
    // Queued so the click runs inside exec's event loop; otherwise exec would block the test.
    QTimer::singleShot(0, &p.d, [&] { QTest::mouseClick(p.d.okKnopf(), Qt::LeftButton); });
    EXPECT_EQ(p.d.exec(), QDialog::Accepted);
    // The destination keys can still be read after the dialog has closed.
    EXPECT_EQ(p.d.zielSchluessel(), std::vector<int>{13});
}
