/*
 * Checks that messages sent through a WriteScope's prompt are held back and reach the outer prompt
 * only after the scope ends, in the order they were sent. Without a commit the writes are rolled
 * back and the messages are still delivered; an exception rolls back and discards them. Questions
 * and file dialogs inside a scope throw std::logic_error. The fixture's test prompt itself reports
 * any message or question made while a transaction is open, and ScriptPrompt reports scripted
 * answers nobody used.
 */
#include "db/WriteScope.h"
#include "support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <stdexcept>

using namespace ralivo;
using namespace ralivo::test;

namespace {

class WriteScopeTest : public BackendTest {
  protected:
    // Counts the rows of gebiet to tell whether a scope's writes were kept.
    int regionen() { return db().count("SELECT COUNT(*) FROM gebiet"); }
    // Writing the same g_id twice breaks the key, which the exception test uses to make the
    // database throw.
    void region(int g_id) { db().exec("INSERT INTO gebiet (g_id, gebiet) VALUES (:g, 'x')", {{":g", g_id}}); }
};
RALIVO_BACKENDS(WriteScopeTest);

} // namespace

// The fixture's prompt watches the database: each message below would fail the test if
// it arrived while the transaction was still open.
TEST_P(WriteScopeTest, MessagesFollowTheEndOfTheTransactionInTheirOrder) {
    {
        WriteScope tx(db(), prompt);
        region(1);
        tx.prompt().warning("eins");
        tx.prompt().info("zwei");
        tx.commit();
        tx.prompt().error("drei");
        // Even a message sent after commit() is held back: delivery happens when the scope ends,
        // not at commit.
        EXPECT_TRUE(prompt.empty());
    }
    EXPECT_EQ(regionen(), 1);
    ASSERT_EQ(prompt.log().size(), 3u);
    EXPECT_EQ(prompt.log()[0].kind, "warning");
    EXPECT_EQ(prompt.log()[1].kind, "info");
    EXPECT_EQ(prompt.log()[2].kind, "error");
    EXPECT_EQ(prompt.texts(), (QStringList{"eins", "zwei", "drei"}));

    {
        WriteScope tx(db(), prompt);
        region(2);
        tx.prompt().warning("nicht gespeichert");
    } // no commit: rolled back, then told
    EXPECT_EQ(regionen(), 1);
    EXPECT_EQ(prompt.lastText(), "nicht gespeichert");
    // After a scope without commit, no transaction is left open.
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(WriteScopeTest, AnExceptionRollsBackAndDropsTheMessages) {
    EXPECT_THROW(
        {
            WriteScope tx(db(), prompt);
            region(1);
            tx.prompt().warning("gespeichert?");
            region(1); // duplicate key
            tx.commit();
        },
        DbError);
    // The row written before the failing insert is gone too, and the held warning is never shown.
    EXPECT_EQ(regionen(), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(prompt.empty());
}

TEST_P(WriteScopeTest, AnInnerScopeOnTheOuterPromptWaitsForTheOuterOne) {
    {
        WriteScope aussen(db(), prompt);
        {
            // The inner scope queues onto the outer scope's prompt, so its message waits until the
            // outer scope ends and comes first because it was sent first.
            WriteScope innen(db(), aussen.prompt());
            region(1);
            innen.prompt().warning("innen");
            innen.commit();
        }
        region(2);
        aussen.prompt().warning("außen");
        aussen.commit();
    }
    EXPECT_EQ(regionen(), 2);
    EXPECT_EQ(prompt.texts(), (QStringList{"innen", "außen"}));
}

TEST_P(WriteScopeTest, AQuestionInsideIsAFaultOfTheProgram) {
    WriteScope tx(db(), prompt);
    Prompt& p = tx.prompt();
    // Each question fails at once, and nothing reaches the outer prompt.
    EXPECT_THROW(p.confirm("Soll …?"), std::logic_error);
    EXPECT_THROW(p.yesNo("Soll …?"), std::logic_error);
    EXPECT_THROW(p.yesNoCancel("Soll …?"), std::logic_error);
    EXPECT_THROW(p.saveFileName("Speichern", "*.pdf", "pdf", ""), std::logic_error);
    EXPECT_THROW(p.openFileName("Öffnen", "*.xml", ""), std::logic_error);
    EXPECT_TRUE(prompt.empty());
}

// The guard of the test prompt itself: these are the faults it exists to catch.
TEST_P(WriteScopeTest, TestPromptFailsOnAnyTextWhileATransactionIsOpen) {
    // With a transaction open on the fixture's database, each call is reported as a nonfatal
    // failure naming its kind and the start of its text.
    Transaction tx(db());
    EXPECT_NONFATAL_FAILURE(prompt.warning("Max. Anzahl an ID für Tabelle:gebiet erreicht!"),
                            "warning while a transaction is open: Max. Anzahl");
    EXPECT_NONFATAL_FAILURE(prompt.info("fertig"), "info while a transaction is open");
    EXPECT_NONFATAL_FAILURE(prompt.error("kaputt"), "error while a transaction is open");
    // An answer is scripted first so that confirm has something to return while the guard still
    // reports it.
    prompt.answer(Prompt::Answer::Ok);
    EXPECT_NONFATAL_FAILURE(prompt.confirm("Soll …?"), "confirm while a transaction is open");
    EXPECT_NONFATAL_FAILURE(prompt.saveFileName("Speichern", "", "", ""), "save while a transaction is open");
}

TEST(ScriptPromptTest, FailsOnAnswersNobodyAskedFor) {
    // The failure is reported when p goes out of scope with its answer still unused.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptPrompt p;
            p.answer(Prompt::Answer::Yes);
        },
        "scripted answer never asked for: Yes");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptPrompt p;
            p.answerFile("/tmp/x.pdf");
        },
        "scripted file never asked for: /tmp/x.pdf");
    ScriptPrompt p;
    int gerufen = 0;
    // The callback runs when the scripted answer is taken, and No makes yesNo return false.
    p.answer(Prompt::Answer::No, [&gerufen] { ++gerufen; });
    EXPECT_FALSE(p.yesNo("Weiter?"));
    EXPECT_EQ(gerufen, 1);
}
