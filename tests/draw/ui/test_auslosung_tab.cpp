#include "app/TFormHaupt.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "db/Db.h"
#include "draw/DrawFixture.h"
#include "draw/ui/AuslosungSeite.h"
#include "support/DialogSchritte.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace ralivo;
using namespace ralivo::test;

namespace {

Schritt zahl(const char* name, int wert) {
    return [=](QDialog* d) {
        auto* e = d->findChild<QSpinBox*>(name);
        ASSERT_TRUE(e) << name;
        e->setValue(wert);
    };
}

Schritt zeigt(const char* name, const QString& erwartet) {
    return [=](QDialog* d) {
        auto* l = d->findChild<QLabel*>(name);
        ASSERT_TRUE(l) << name;
        EXPECT_EQ(l->text(), erwartet);
    };
}

Schritt gesperrt(const char* name) {
    return [=](QDialog* d) {
        auto* w = d->findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name;
        EXPECT_FALSE(w->isEnabled()) << name;
    };
}

class AuslosungTabTest : public ::testing::Test {
  protected:
    void SetUp() override {
        paths = installedProgram(tmp);
        settings = std::make_unique<Settings>(tmp.filePath("settings.ini"));
        const QString dbPfad = tmp.filePath("turnier.sqlite");
        ASSERT_TRUE(QFile::copy(templatePath(), dbPfad));
        settings->setDbpath(dbPfad);
        QDir().mkpath(paths.appPath);
        QFile ip(paths.localIpFile());
        ASSERT_TRUE(ip.open(QIODevice::WriteOnly));
        ip.write("[IP]\nIP-Lokal=127.0.0.2\n");
        ip.close();
        {
            Db db;
            db.open(DbDescriptor::sqlite(dbPfad));
            drawFixture(db);
        }
        w = std::make_unique<TFormHaupt>(paths, *settings, prompt, clock);
        prompt.watch(w->db());
        w->show();
        w->startconnect();
        ASSERT_FALSE(w->appclose());
    }

    void klickAuf(const QString& textTeil) {
        const auto hits = w->tree()->findItems(textTeil, Qt::MatchContains | Qt::MatchRecursive);
        ASSERT_FALSE(hits.isEmpty()) << textTeil.toStdString();
        w->tree()->scrollToItem(hits.first());
        QTest::mouseClick(w->tree()->viewport(), Qt::LeftButton, {},
                          w->tree()->visualItemRect(hits.first()).center());
    }
    bool imBaum(const QString& textTeil) {
        return !w->tree()->findItems(textTeil, Qt::MatchContains | Qt::MatchRecursive).isEmpty();
    }
    AuslosungSeite* tab() { return w->auslosung(); }
    QPushButton* knopf(const char* t) {
        QPushButton* k = tab()->knopf(QString::fromUtf8(t));
        EXPECT_TRUE(k) << t;
        return k;
    }
    // The kind buttons shown.
    QStringList sichtbar() {
        QStringList out;
        for (const char* t : {"Gruppenkonfiguration", "KO-Feld Konfiguration", "Freilos setzen",
                              "Gruppe Spieler löschen", "Spieler sperren", "CH Nächste Runde auslosen",
                              "Ergebnisse übernehmen", "Platzierung übernehmen"})
            if (knopf(t)->isVisibleTo(tab()))
                out << QString::fromUtf8(t);
        return out;
    }
    QStringList neue() {
        const QStringList t = prompt.texts().mid(m_gesehen);
        m_gesehen = prompt.texts().size();
        return t;
    }
    int feld(const QString& sql) { return w->db().count(sql); }

    QTemporaryDir tmp;
    AppPaths paths;
    std::unique_ptr<Settings> settings;
    ScriptPrompt prompt;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    std::unique_ptr<TFormHaupt> w;
    qsizetype m_gesehen = 0;
};

} // namespace

// New draws through "Auslosung Konfiguration", their change, activation and deletion; the
// buttons follow the kind and the tree shows the draws.
TEST_F(AuslosungTabTest, DrawsAreMadeChangedActivatedAndDeleted) {
    klickAuf("Stadtmeisterschaft");
    EXPECT_EQ(tab()->auswahl()->count(), 0);
    EXPECT_FALSE(knopf("Ändern")->isEnabled());

    imDialog({titel("Auslosung Konfiguration"), ok, wahl("kn_id", "Herren A"),
              zeigt("maximum", "Anzahl Teilnehmer (maximal 20)"), haken("al_anw", true),
              zeigt("maximum", "Anzahl Teilnehmer (maximal 15)"), ok, wahl("sy_typ", "1 Rangliste"),
              text("al_bez", "Vorrunde"), ok});
    knopf("Neu")->click();
    EXPECT_EQ(neue(), (QStringList{"Es ist eine Eingabe im Feld Konkurrenz erforderlich.",
                                   "Es ist eine Eingabe im Feld Spielsystem erforderlich."}));
    EXPECT_EQ(tab()->auswahl()->currentText(), " 1 Herren A [RG] - Vorrunde");
    EXPECT_EQ(tab()->wert("Konkurrenz:"), "Herren A");
    EXPECT_EQ(tab()->wert("Anzahl Spieler:"), "15");
    EXPECT_EQ(tab()->wert("betrieb"), "AUSSER BETRIEB");
    EXPECT_EQ(sichtbar(), (QStringList{"Gruppenkonfiguration", "Gruppe Spieler löschen", "Spieler sperren"}));
    EXPECT_TRUE(knopf("Löschen")->isEnabled());
    EXPECT_TRUE(imBaum("RG Vorrunde"));
    EXPECT_EQ(feld("SELECT al_anw * 100 + alanz FROM al_conf WHERE al_id = 1"), 115);

    imDialog({wahl("kn_id", "Herren A"), wahl("sy_typ", "2 KO-System"), ok});
    knopf("Neu")->click();
    EXPECT_EQ(tab()->auswahl()->currentText(), " 2 Herren A [KO]");
    EXPECT_EQ(tab()->wert("Anzahl Spieler:"), "20");
    EXPECT_EQ(sichtbar(), (QStringList{"KO-Feld Konfiguration", "Freilos setzen"}));

    // A change keeps competition, kind and presence.
    imDialog({titel("Auslosung Konfiguration"), gesperrt("kn_id"), gesperrt("sy_typ"), gesperrt("al_anw"),
              zahl("alanz", 12), text("al_bez", "Endrunde"), ok});
    knopf("Ändern")->click();
    EXPECT_EQ(tab()->auswahl()->currentText(), " 2 Herren A [KO] - Endrunde");
    EXPECT_EQ(tab()->wert("Anzahl Spieler:"), "12");
    EXPECT_TRUE(imBaum("KO Endrunde"));

    // Activation warns about free positions and still activates; game operation opens.
    EXPECT_FALSE(w->spielbetriebAction()->isEnabled());
    tab()->aktivSchalter()->click();
    EXPECT_EQ(neue(),
              QStringList{"Achtung! Es sind keine oder nicht alle Startfelder mit Spielern besetzt!"});
    EXPECT_TRUE(tab()->aktivSchalter()->isChecked());
    EXPECT_EQ(feld("SELECT al_freigabe FROM al_conf WHERE al_id = 2"), 1);
    EXPECT_TRUE(w->spielbetriebAction()->isEnabled());
    tab()->aktivSchalter()->click();
    EXPECT_EQ(feld("SELECT al_freigabe FROM al_conf WHERE al_id = 2"), 0);
    EXPECT_FALSE(w->spielbetriebAction()->isEnabled());

    // In operation the switch is locked.
    w->db().exec("UPDATE al_conf SET al_freigabe = 1, al_betrieb = 1 WHERE al_id = 2");
    tab()->zeigeTurnier(1, 2);
    EXPECT_EQ(tab()->wert("betrieb"), "IN BETRIEB");
    EXPECT_FALSE(tab()->aktivSchalter()->isEnabled());
    w->db().exec("UPDATE al_conf SET al_freigabe = 0, al_betrieb = 0 WHERE al_id = 2");

    // Choosing the draw node of the tree selects the draw.
    klickAuf("RG Vorrunde");
    EXPECT_EQ(tab()->aktuelleAuslosung(), 1);

    // One tab per group, in grnr order; a field selects the tab of its group.
    w->db().exec("INSERT INTO al_systemfeld (syf_id, al_id, grnr, granz, sy_id, ab_platz) VALUES "
                 "(7, 1, 2, 4, 2, 1), (8, 1, 1, 4, 2, 1)");
    tab()->zeigeTurnier(1, 1);
    ASSERT_EQ(tab()->gruppen()->count(), 2);
    EXPECT_EQ(tab()->gruppen()->tabText(0), "Gr. 1");
    EXPECT_EQ(tab()->gruppen()->tabText(1), "Gr. 2");
    EXPECT_TRUE(tab()->gruppen()->isVisibleTo(tab()));
    w->pages()->setTabVisible(TFormHaupt::TabAuslosung, true);
    w->pages()->setCurrentWidget(tab());
    QApplication::processEvents();
    EXPECT_GT(tab()->gruppen()->height(), 10);
    EXPECT_GT(tab()->gruppen()->tabRect(1).width(), 10);
    EXPECT_FALSE(knopf("Löschen")->isEnabled());
    tab()->waehle(1, 7);
    EXPECT_EQ(tab()->gruppen()->currentIndex(), 1);
    w->db().exec("DELETE FROM al_systemfeld");
    tab()->zeigeTurnier(1, 1);

    prompt.answer(Prompt::Answer::Ok);
    knopf("Löschen")->click();
    EXPECT_EQ(neue(), QStringList{"Soll Auslosung  1 Herren A [RG] - Vorrunde wirklich gelöscht werden ?"});
    EXPECT_EQ(tab()->auswahl()->count(), 1);
    EXPECT_FALSE(imBaum("RG Vorrunde"));
    EXPECT_TRUE(imBaum("KO Endrunde"));
}
