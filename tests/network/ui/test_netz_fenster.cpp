/*
 * Tests the network dialogs: the reachability check over registered users, the TCP server
 * configuration dialog, the local IP dialog and the wait window. Vorgabe stands in for the real
 * reachability helper with a table of answers, so no network is touched. The fixture writes user
 * and job rows directly and reads back the active users and the count of open jobs. pruefen drives
 * TcpCheckAblauf end to end and asserts the wait window around it. Dialogs are scripted with
 * imDialog steps that run once the modal loop starts.
 */
#include "network/ClientRegistry.h"
#include "network/Erreichbarkeit.h"
#include "network/LokaleIp.h"
#include "network/TcpServer.h"
#include "network/ui/TFormLocalIp.h"
#include "network/ui/TFormTCPCheck.h"
#include "network/ui/TFormTCPServer.h"
#include "network/ui/TFormWarten.h"
#include "network/ui/TcpCheckAblauf.h"
#include "support/DialogSchritte.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <map>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Answers from a table, each on a later event-loop turn.
class Vorgabe : public Erreichbarkeit {
  public:
    // IPs missing from the map read as false, because operator[] inserts a default false.
    std::map<QString, bool> antwortet;
    void probe(QObject* c, const QString& ip, quint16, std::function<void(ProbeErgebnis)> f) override {
        const bool a = antwortet[ip];
        // The 10 ms single shot answers on a later loop turn like a real probe, and Qt drops it if
        // context c is destroyed first.
        QTimer::singleShot(10, c, [f, a] { f(a ? ProbeErgebnis::Lebt : ProbeErgebnis::KeineVerbindung); });
    }
    void ping(QObject* c, const QString& ip, quint16, std::function<void(bool)> f) override {
        const bool a = antwortet[ip];
        QTimer::singleShot(10, c, [f, a] { f(a); });
    }
};

class NetzFensterTest : public BackendTest {
  protected:
    // Every user is active on port 51120; tcp_server marks whether the user runs a server.
    void anwender(int u, const QString& ip, int tcp_server) {
        db().exec("INSERT INTO qz_user (user_id, ip, status, aktturnier, tcp_port, tcp_server) "
                  "VALUES (:u, :ip, 1, 0, 51120, :t)",
                  {{":u", u}, {":ip", ip}, {":t", tcp_server}});
    }
    void offenerJob(int job_id, int u, const QString& ip) {
        db().exec("INSERT INTO sb_jobsteuerung (job_id, user_id, ip, aktion_id, erg_id, t_id, status) "
                  "VALUES (:j, :u, :ip, 1, 0, 1, 0)",
                  {{":j", job_id}, {":u", u}, {":ip", ip}});
    }
    // Returns active user ids in ascending order joined by commas, e.g. "1,2,3".
    QString aktive() {
        QStringList r;
        Query q = db().prepare("SELECT user_id FROM qz_user WHERE status = 1 ORDER BY user_id");
        q.exec();
        while (q.next())
            r << q.toString(0);
        return r.join(',');
    }
    int offeneJobs() { return db().count("SELECT COUNT(*) FROM sb_jobsteuerung WHERE status = 0"); }

    // Runs the check; the check list (if any) is handled by dialog.
    bool pruefen(Erreichbarkeit& e, const std::function<void(TFormTCPCheck*)>& dialog = {}) {
        QWidget fenster;
        TcpCheckAblauf ablauf(db(), prompt, e, &fenster);
        bool gezeigt = false;
        // The handler records that the list appeared and checks that the wait window was hidden
        // before the list opened.
        QObject::connect(&ablauf, &TcpCheckAblauf::dialogOffen, &ablauf, [&](TFormTCPCheck* d) {
            gezeigt = true;
            EXPECT_FALSE(ablauf.warten()->isVisible());
            if (dialog)
                dialog(d);
        });
        QSignalSpy fertig(&ablauf, &TcpCheckAblauf::fertig);
        ablauf.starten(1);
        EXPECT_TRUE(ablauf.warten()->isVisible());
        EXPECT_TRUE(ablauf.warten()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(ablauf.warten()->findChildren<QLabel*>().at(0)->text(), "Bitte Warten!");
        // wait() runs the event loop so Vorgabe's timers fire; the whole check must end within 5
        // s.
        EXPECT_TRUE(fertig.wait(5000));
        // The wait window must be hidden after the check, whether or not the list was shown.
        EXPECT_FALSE(ablauf.warten()->isVisible());
        return gezeigt;
    }
};
RALIVO_BACKENDS(NetzFensterTest);

void klicken(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// User 1's address is not in the table, yet no dialog opens; together with starten(1) this shows
// user 1 is not probed.
TEST_P(NetzFensterTest, CheckShowsNoDialogWhenAllAnswer) {
    anwender(1, "127.0.0.71", 1);
    anwender(2, "127.0.0.72", 1);
    anwender(3, "127.0.0.73", 0);
    Vorgabe e;
    e.antwortet = {{"127.0.0.72", true}, {"127.0.0.73", true}};
    EXPECT_FALSE(pruefen(e));
    EXPECT_EQ(aktive(), "1,2,3");
    EXPECT_TRUE(prompt.empty());
}

// User 4 is listed despite tcp_server 0, so unreachable users are collected regardless of that
// flag.
TEST_P(NetzFensterTest, CheckListDeactivatesExactlyTheTickedOnes) {
    anwender(1, "127.0.0.71", 1);
    anwender(4, "127.0.0.74", 0);
    anwender(2, "127.0.0.72", 1);
    anwender(3, "127.0.0.73", 1);
    offenerJob(1, 3, "127.0.0.73");
    offenerJob(2, 4, "127.0.0.74");
    Vorgabe e;
    e.antwortet = {{"127.0.0.72", true}};
    EXPECT_TRUE(pruefen(e, [](TFormTCPCheck* d) {
        EXPECT_EQ(d->windowTitle(), "Verbindung zu anderen Clients nicht erfolgreich!");
        QStringList texte;
        for (QLabel* l : d->findChildren<QLabel*>())
            texte << l->text();
        EXPECT_TRUE(texte.contains("Zu deaktierende User bitte auswählen !"));
        EXPECT_TRUE(
            texte.contains("Möchten Sie die aufgeführten IP und Anwender in der Datenbank deaktivieren ?"));
        // The list is in ascending user and IP order, not insertion order, since user 4 was
        // inserted before 2 and 3.
        ASSERT_EQ(d->liste()->count(), 2);
        EXPECT_EQ(d->liste()->item(0)->text(), "IP: 127.0.0.73 mit Anwender 3 ist nicht erreichbar!");
        EXPECT_EQ(d->liste()->item(1)->text(), "IP: 127.0.0.74 mit Anwender 4 ist nicht erreichbar!");
        EXPECT_EQ(d->liste()->item(0)->checkState(), Qt::Unchecked);
        d->liste()->item(1)->setCheckState(Qt::Checked);
        klicken(d, "ok");
    }));
    // User 4 no longer appears as active, and user 3, left unticked, stays active.
    EXPECT_EQ(aktive(), "1,2,3");
    // Only the ticked user's open job is closed; user 3's job stays open.
    EXPECT_EQ(offeneJobs(), 1);
    EXPECT_EQ(db().count("SELECT tcp_server FROM qz_user WHERE user_id = 4"), 0);
}

// Ticking an entry and then cancelling must leave users and jobs unchanged.
TEST_P(NetzFensterTest, CancelOfTheCheckListChangesNothing) {
    anwender(1, "127.0.0.71", 1);
    anwender(3, "127.0.0.73", 1);
    offenerJob(1, 3, "127.0.0.73");
    Vorgabe e;
    EXPECT_TRUE(pruefen(e, [](TFormTCPCheck* d) {
        d->liste()->item(0)->setCheckState(Qt::Checked);
        auto* b = d->findChild<QPushButton*>("abbrechen");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), "A&bbrechen");
        QTest::mouseClick(b, Qt::LeftButton);
    }));
    EXPECT_EQ(aktive(), "1,3");
    EXPECT_EQ(offeneJobs(), 1);
}

TEST_P(NetzFensterTest, ServerDialogWritesThePortIntoEveryRowAndRestartsTheServer) {
    anwender(1, "127.0.0.71", 0);
    anwender(2, "127.0.0.72", 1);
    // User 2 is inactive, yet the port is later written to both rows.
    db().exec("UPDATE qz_user SET status = 0 WHERE user_id = 2");
    TcpServer server;
    int tests = 0;
    static constexpr int start = 55531;
    auto oeffnen = [&](std::vector<Schritt> schritte) {
        // The dialog is built for user 1 at its address; the callback counts presses of the test
        // button.
        TFormTCPServer dlg(db(), prompt, server, 1, "127.0.0.71", [&tests] { ++tests; });
        // The steps are queued before exec(), because exec() blocks until a step closes the
        // dialog.
        imDialog(std::move(schritte));
        dlg.exec();
    };
    oeffnen({titel("TCP Server Konfiguration"),
             [](QDialog* d) {
                 auto* spin = d->findChild<QSpinBox*>("port");
                 EXPECT_EQ(spin->value(), 51120);
                 EXPECT_EQ(spin->minimum(), 51120);
                 EXPECT_EQ(spin->maximum(), 60000);
                 EXPECT_FALSE(d->findChild<QCheckBox*>("aktiviert")->isChecked());
                 spin->setValue(start);
             },
             klick("test"), haken("aktiviert", true), ok});
    EXPECT_EQ(tests, 1);
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = :p", {{":p", start}}), 2);
    EXPECT_TRUE(server.laeuft());
    // The rows hold 55531, but the server listens on the next port, 55532.
    EXPECT_EQ(server.port(), start + 1);
    // Ticking "aktiviert" sets tcp_server for the dialog's own user only.
    EXPECT_EQ(db().count("SELECT tcp_server FROM qz_user WHERE user_id = 1"), 1);

    oeffnen({[](QDialog* d) {
                 EXPECT_EQ(d->findChild<QSpinBox*>("port")->value(), start);
                 EXPECT_TRUE(d->findChild<QCheckBox*>("aktiviert")->isChecked());
                 // stepBy(1) moves to 55532; the rows get 55532 and the restarted server 55533.
                 d->findChild<QSpinBox*>("port")->stepBy(1);
             },
             ok});
    EXPECT_EQ(server.port(), start + 2); // restarted on the new port
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = :p", {{":p", start + 1}}), 2);

    oeffnen({haken("aktiviert", false), ok});
    // Unticking stops the server and clears user 1's tcp_server flag.
    EXPECT_FALSE(server.laeuft());
    EXPECT_EQ(db().count("SELECT tcp_server FROM qz_user WHERE user_id = 1"), 0);

    // Cancelling discards the changed port, so the rows keep start + 1.
    oeffnen({[](QDialog* d) { d->findChild<QSpinBox*>("port")->setValue(51120); }, abbrechen});
    EXPECT_EQ(db().count("SELECT COUNT(*) FROM qz_user WHERE tcp_port = :p", {{":p", start + 1}}), 2);
    EXPECT_TRUE(prompt.empty());
}

TEST(LokaleIpFenster, RequiredFieldsFileWrittenAndDeleted) {
    QTemporaryDir dir;
    const QString file = dir.filePath("qz50/rlv_iplocal.ini");
    ScriptPrompt prompt;
    {
        // The target sits in a subdirectory that does not exist yet, so writing must create it.
        TFormLocalIp dlg(prompt, file);
        imDialog({titel("Anwender Lokale IP"),
                  [](QDialog* d) { EXPECT_FALSE(d->findChild<QPushButton*>("loeschen")->isEnabled()); }, ok,
                  [&prompt](QDialog* d) {
                      // OK with all fields empty yields one message per field, in field order, and
                      // the dialog stays open.
                      EXPECT_EQ(prompt.texts(),
                                QStringList({"Es ist eine Eingabe im Feld IP A erforderlich.",
                                             "Es ist eine Eingabe im Feld IP B erforderlich.",
                                             "Es ist eine Eingabe im Feld IP C erforderlich.",
                                             "Es ist eine Eingabe im Feld IP D erforderlich."}));
                      EXPECT_TRUE(d->isVisible());
                  },
                  text("ipA", "10"), text("ipB", " 0 "), text("ipD", "7"), ok,
                  [&prompt, file](QDialog* d) {
                      // The new message makes five in total, and no file is written while a field
                      // is missing.
                      EXPECT_EQ(prompt.lastText(), "Es ist eine Eingabe im Feld IP C erforderlich.");
                      EXPECT_EQ(prompt.texts().size(), 5);
                      EXPECT_TRUE(d->isVisible());
                      EXPECT_FALSE(QFileInfo::exists(file));
                  },
                  text("ipC", "300"), ok});
        dlg.exec();
    }
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(ClientRegistry::eigeneAdresse(file), "10.0.300.7"); // no range check
    {
        TFormLocalIp dlg(prompt, file);
        imDialog({[](QDialog* d) {
                      EXPECT_EQ(d->findChild<QLineEdit*>("ipC")->text(), "300");
                      // Delete is enabled only when the file already exists, which the first block
                      // left behind.
                      EXPECT_TRUE(d->findChild<QPushButton*>("loeschen")->isEnabled());
                  },
                  klick("loeschen"), abbrechen});
        dlg.exec();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(WartenFenster, TextsOnTopAndBusyCursor) {
    TFormWarten w;
    QStringList texte;
    for (QLabel* l : w.findChildren<QLabel*>())
        texte << l->text();
    EXPECT_EQ(
        texte,
        QStringList({"Bitte Warten!",
                     "Prüfung auf weitere Anwender die über das Netzwerk erreicht werden können läuft!"}));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Showing sets a wait override cursor and hiding removes it, so show and hide must come in
    // pairs.
    w.show();
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.hide();
    EXPECT_FALSE(QApplication::overrideCursor());
}
