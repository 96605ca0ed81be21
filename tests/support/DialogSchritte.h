#pragma once

// Drives the next modal window of a window test step by step.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ralivo::test {

using Schritt = std::function<void(QDialog*)>;

// Works on the next modal window: each step gets the dialog; clicking OK or "&Abbrechen"
// is a step of its own, so a refused OK can be followed by more input. A window left open
// fails the test.
inline void imDialog(std::vector<Schritt> schritte) {
    QTimer::singleShot(0, [schritte] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d) << "kein Dialog offen";
        for (const Schritt& s : schritte)
            s(d);
        if (d->isVisible()) {
            ADD_FAILURE() << "Dialog blieb offen: " << d->windowTitle().toStdString();
            d->reject();
        }
    });
}

inline Schritt text(const char* name, const QString& wert) {
    return [=](QDialog* d) {
        auto* e = d->findChild<QLineEdit*>(name);
        ASSERT_TRUE(e) << name;
        e->setText(wert);
    };
}

inline Schritt wahl(const char* name, const QString& eintrag) {
    return [=](QDialog* d) {
        auto* c = d->findChild<QComboBox*>(name);
        ASSERT_TRUE(c) << name;
        const int i = c->findText(eintrag);
        ASSERT_GE(i, 0) << eintrag.toStdString();
        c->setCurrentIndex(i);
    };
}

inline Schritt haken(const char* name, bool an) {
    return [=](QDialog* d) {
        auto* c = d->findChild<QCheckBox*>(name);
        ASSERT_TRUE(c) << name;
        c->setChecked(an);
    };
}

inline Schritt klick(const char* knopf) {
    return [=](QDialog* d) {
        auto* b = d->findChild<QAbstractButton*>(knopf);
        ASSERT_TRUE(b) << knopf;
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

inline Schritt titel(const QString& erwartet) {
    return [=](QDialog* d) { EXPECT_EQ(d->windowTitle(), erwartet); };
}

inline const Schritt ok = klick("ok");
inline const Schritt abbrechen = klick("abbrechen");

} // namespace ralivo::test
