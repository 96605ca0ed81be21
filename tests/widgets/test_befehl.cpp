#include "app/Application.h"
#include "db/DbError.h"
#include "support/ScriptPrompt.h"
#include "widgets/Befehl.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace ralivo;
using namespace ralivo::test;

namespace {

// Errors that got past a window's command into the application's last resort.
class Escaped {
  public:
    Escaped() {
        Application::setErrorSink([this](const QString& text) { m_texts << text; });
    }
    ~Escaped() { Application::setErrorSink({}); }
    const QStringList& texts() const { return m_texts; }

  private:
    QStringList m_texts;
};

// A message box under which another command fails, as a timer does while the box is open.
class PromptWithTimer : public ScriptPrompt {
  public:
    void error(const QString& text) override {
        ScriptPrompt::error(text);
        befehl(*this, [] { throw std::runtime_error("Zweiter Fehler"); });
    }
};

} // namespace

TEST(Befehl, EveryKindOfErrorIsShownAndTheWindowReadAgain) {
    const std::pair<std::function<void()>, QString> cases[] = {
        {[] { throw DbError("no such table: kriterium"); }, "no such table: kriterium"},
        {[] { throw std::runtime_error("Kaputt"); }, "Kaputt"},
        {[] { throw std::runtime_error(""); }, "Unbekannter Fehler"},
        {[] { throw 42; }, "Unbekannter Fehler"},
    };
    for (const auto& [failing, text] : cases) {
        ScriptPrompt prompt;
        int reread = 0;
        EXPECT_FALSE(befehl(prompt, failing, [&reread] { ++reread; }));
        ASSERT_EQ(prompt.log().size(), 1u) << text.toStdString();
        EXPECT_EQ(prompt.log()[0].kind, "error");
        EXPECT_TRUE(prompt.log()[0].text.contains(text)) << prompt.log()[0].text.toStdString();
        EXPECT_EQ(reread, 1);
    }

    // Success: no message, nothing read again.
    ScriptPrompt prompt;
    bool ran = false, reread = false;
    EXPECT_TRUE(befehl(
        prompt, [&ran] { ran = true; }, [&reread] { reread = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(reread);
    EXPECT_TRUE(prompt.empty());
}

TEST(Befehl, AFailingRereadAndErrorsUnderAnOpenMessageShowNothingMore) {
    ScriptPrompt prompt;
    EXPECT_FALSE(befehl(
        prompt, [] { throw DbError("disk I/O error"); }, [] { throw DbError("disk I/O error, again"); }));
    EXPECT_EQ(prompt.texts().size(), 1);
    // A command started by a signal of the re-read (a list's current row changes) fails too.
    EXPECT_FALSE(befehl(
        prompt, [] { throw DbError("disk I/O error"); },
        [&prompt] { befehl(prompt, [] { throw DbError("disk I/O error, in the list"); }); }));
    EXPECT_EQ(prompt.texts().size(), 2);

    PromptWithTimer underBox;
    EXPECT_FALSE(befehl(underBox, [] { throw std::runtime_error("Erster Fehler"); }));
    EXPECT_EQ(underBox.texts(), QStringList{"Erster Fehler"});
    // Once the box is closed, the next error is shown again.
    EXPECT_FALSE(befehl(underBox, [] { throw std::runtime_error("Dritter Fehler"); }));
    EXPECT_EQ(underBox.texts(), QStringList({"Erster Fehler", "Dritter Fehler"}));
}

TEST(Befehl, AsASlotItTakesTheSignalsArgumentsAndNothingEscapes) {
    Escaped escaped;
    ScriptPrompt prompt;
    QTreeWidget tree;
    QPoint got;
    int reread = 0;
    QObject::connect(&tree, &QTreeWidget::customContextMenuRequested, &tree,
                     alsBefehl(
                         prompt,
                         [&got](const QPoint& pos) {
                             got = pos;
                             throw DbError("database is locked");
                         },
                         [&reread] { ++reread; }));
    emit tree.customContextMenuRequested(QPoint(3, 4));
    EXPECT_EQ(got, QPoint(3, 4));
    EXPECT_EQ(reread, 1);

    // A slot that takes fewer arguments than the signal, started from the event loop.
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, &button,
                     alsBefehl(prompt, [] { throw std::runtime_error("Kaputt"); }));
    QTimer::singleShot(0, &button, [&button] { button.click(); });
    QTRY_COMPARE(prompt.texts().size(), 2);
    EXPECT_TRUE(prompt.texts()[0].contains("database is locked"));
    EXPECT_EQ(prompt.texts()[1], "Kaputt");
    EXPECT_TRUE(escaped.texts().isEmpty()) << escaped.texts().join('|').toStdString();
}
