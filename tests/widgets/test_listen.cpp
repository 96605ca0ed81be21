/*
 * Tests the shared list helpers: a one-column ListenModell shown in a table set up by
 * gitterEinrichten, sorting by header clicks, the filter field, row selection by model row,
 * tooltips for cut text, and column widths and splitter sizes that come back by name. Liste
 * builds, fills, shows and reads such a table. tooltipBei sends a real tooltip event to a viewport
 * and reports what it showed, and the tree test uses it through kuerzungZeigen. Key bindings from
 * listenTasten are checked against plain buttons that count their clicks.
 */
#include "widgets/Ansicht.h"
#include "widgets/Kuerzung.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ralivo;

namespace {

// The tooltip a view shows at pos of its viewport, empty when none.
QString tooltipBei(QWidget* viewport, const QPoint& pos) {
    // A tooltip hides only after a delay: a marker tells whether a new one came.
    const QString marke = QStringLiteral("-");
    // The marker is shown first; if the view's handler shows nothing new, the tooltip still holds
    // the marker, which maps to an empty result.
    QToolTip::showText(viewport->mapToGlobal(pos), marke, viewport);
    // The same tooltip event Qt sends on hovering, with the position both local to the viewport
    // and global.
    QHelpEvent e(QEvent::ToolTip, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &e);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    return text == marke ? QString() : text;
}

// A list of one column as a window shows it, rows keyed 1, 2, … in the given order.
struct Liste {
    // The view becomes the model's parent. The name is the key under which column widths are kept:
    // the width test shows the same name restoring them and another name not. Waiting until the
    // window is exposed gives the cells their real geometry for tooltips and clicks.
    explicit Liste(const QStringList& werte, const QString& name = {}) {
        modell = new ListenModell({QStringLiteral("Wert"), QStringLiteral("Rest")}, &view);
        gitterEinrichten(&view, modell, name);
        setzen(werte);
        view.resize(400, 300);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Each value gets key i + 1 and an empty second column, so {"Weber", "Abel"} gives Weber key 1
    // and Abel key 2.
    void setzen(const QStringList& werte) {
        std::vector<ListenModell::Zeile> zeilen;
        for (int i = 0; i < werte.size(); ++i)
            zeilen.push_back({i + 1, {werte[i], QString()}, false});
        modell->setzen(std::move(zeilen));
    }
    // The texts of the first column as the view shows them.
    QStringList gezeigt() const {
        QStringList out;
        // Reads through the view's model rather than modell, so the order and rows reflect sorting
        // and filtering.
        for (int i = 0; i < view.model()->rowCount(); ++i)
            out << view.model()->index(i, 0).data().toString();
        return out;
    }
    // Clicks 5 px inside the left edge of the section, at half the header's height.
    void kopfKlick(int spalte) {
        QHeaderView* kopf = view.horizontalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(spalte) + 5, kopf->height() / 2));
    }
    // The tooltip the view shows over a cell, empty when none.
    QString tooltip(int zeile, int spalte) {
        return tooltipBei(view.viewport(), view.visualRect(view.model()->index(zeile, spalte)).center());
    }

    QTableView view;
    ListenModell* modell = nullptr;
};

QString tooltipImBaum(QTreeWidget& baum, QTreeWidgetItem* item) {
    return tooltipBei(baum.viewport(), baum.visualItemRect(item).center());
}

} // namespace

TEST(Liste, HeaderClickSortsGermanTextsNumbersAndDatesAndComesBackToTheModelsOrder) {
    struct Fall {
        QStringList werte;
        QStringList sortiert;
    };
    // German texts sort umlauts next to their base letter and ignore case ("krämer" falls between
    // "Köhler" and "Krause"); numbers and comma decimals sort by value, dd.MM.yyyy dates by date,
    // and "Halle 9" comes before "Halle 10".
    const Fall faelle[] = {
        {{"Krause", "Köhler", "krämer", "Abel", "Ärger", "Bohne", "Böhm"},
         {"Abel", "Ärger", "Böhm", "Bohne", "Köhler", "krämer", "Krause"}},
        {{"10", "9", "100", "-1"}, {"-1", "9", "10", "100"}},
        {{"12,50", "3", "12,05"}, {"3", "12,05", "12,50"}},
        {{"03.04.1985", "01.02.1990", "31.12.1984"}, {"31.12.1984", "03.04.1985", "01.02.1990"}},
        {{"Halle 10", "Halle 9"}, {"Halle 9", "Halle 10"}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.werte.join(' ').toStdString());
        Liste l(f.werte);
        EXPECT_EQ(l.gezeigt(), f.werte) << "the model's order until a header is clicked";
        l.kopfKlick(0);
        EXPECT_EQ(l.gezeigt(), f.sortiert);
        l.kopfKlick(0);
        QStringList absteigend = f.sortiert;
        std::reverse(absteigend.begin(), absteigend.end());
        EXPECT_EQ(l.gezeigt(), absteigend);
        // A third click on the same header goes back to the model's order rather than ascending
        // again.
        l.kopfKlick(0);
        EXPECT_EQ(l.gezeigt(), f.werte);
    }
}

TEST(Liste, RowsAreThoseOfTheModelWhateverTheSortAndTheFilter) {
    Liste l({"Weber", "Abel", "Müller", "Mayer"});
    l.kopfKlick(0); // Abel Mayer Müller Weber
    // The argument is a model row: row 2 is Müller, key 3. Row 0 further down is Weber, not Abel,
    // which is shown first.
    zeileWaehlen(&l.view, 2);
    EXPECT_EQ(l.view.currentIndex().data().toString(), "Müller");
    EXPECT_EQ(aktuelleZeile(&l.view), 2);
    EXPECT_TRUE(l.view.selectionModel()->isRowSelected(l.view.currentIndex().row(), {}))
        << "the whole row is selected";
    // Keys are model row + 1, so Weber, model row 0, has key 1.
    EXPECT_EQ(nachbarSchluessel(&l.view), 1) << "Weber is shown below Müller";
    zeileWaehlen(&l.view, 0);
    EXPECT_EQ(nachbarSchluessel(&l.view), 3) << "Weber is shown last: the row above it, Müller";

    QLineEdit* filter = filterFeld(&l.view);
    // Matching ignores case, so "m" keeps Mayer and Müller, still in sorted order.
    QTest::keyClicks(filter, "m");
    EXPECT_EQ(l.gezeigt(), (QStringList{"Mayer", "Müller"}));
    // Appends to the filter text, making it "mü".
    filter->insert(QStringLiteral("ü"));
    EXPECT_EQ(l.gezeigt(), QStringList{"Müller"});
    zeileWaehlen(&l.view, 0);
    EXPECT_EQ(aktuelleZeile(&l.view), -1) << "Weber is filtered out";
    // The text is split into words and every word must match, with case ignored for umlauts too.
    filter->setText("MÜLLER abel");
    EXPECT_TRUE(l.gezeigt().isEmpty()) << "every word must be in the row";
    filter->clear();
    EXPECT_EQ(l.gezeigt().size(), 4);
    delete filter;
}

TEST(Liste, ACutCellShowsItsWholeTextAsTooltip) {
    const QString lang = QStringLiteral("Tischtennisverein Grün-Weiß Oberkassel-Niederdollendorf 1947 e.V.");
    Liste l({lang, "TTC"});
    // Without stretching, the column really stays 80 px wide, so the long club name is cut.
    l.view.horizontalHeader()->setStretchLastSection(false);
    l.view.setColumnWidth(0, 80);
    EXPECT_EQ(l.tooltip(0, 0), lang);
    EXPECT_EQ(l.tooltip(1, 0), QString()) << "a text that fits has none";
}

TEST(Liste, ColumnsFitTheirHeaderUntilTheUserDragsThemAndThenComeBackAsDragged) {
    {
        // Built inside a block so this list is destroyed before the next one with the same name is
        // created.
        Liste l({"1"}, "Test/liste");
        QHeaderView* kopf = l.view.horizontalHeader();
        EXPECT_GE(kopf->sectionSize(0), kopf->fontMetrics().horizontalAdvance("Wert"))
            << "the header is not cut";
        EXPECT_LT(kopf->sectionSize(0), 150) << "fitted, not a default width";
        kopf->resizeSection(0, 211);
        l.setzen({"2", "3"});
        EXPECT_EQ(kopf->sectionSize(0), 211) << "a new fill keeps the user's width";
    }
    Liste wieder({"4"}, "Test/liste");
    EXPECT_EQ(wieder.view.horizontalHeader()->sectionSize(0), 211);
    Liste andere({"4"}, "Test/andere");
    EXPECT_LT(andere.view.horizontalHeader()->sectionSize(0), 150);
}

TEST(Liste, DividersComeBackWhereTheUserLeftThem) {
    // Each call builds a fresh splitter set to 300/300 and registers it under the same name before
    // showing it.
    auto teiler = [] {
        auto s = std::make_unique<QSplitter>();
        s->addWidget(new QWidget);
        s->addWidget(new QWidget);
        s->resize(600, 200);
        s->setSizes({300, 300});
        teilerMerken(s.get(), "Test/teiler");
        s->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
        return s;
    };
    {
        auto s = teiler();
        QWidget* griff = s->handle(1);
        const QPoint mitte = griff->rect().center();
        // Drags the handle 150 px to the left, leaving the first pane under 200 px.
        QTest::mousePress(griff, Qt::LeftButton, {}, mitte);
        QTest::mouseMove(griff, mitte + QPoint(-150, 0));
        QTest::mouseRelease(griff, Qt::LeftButton, {}, mitte + QPoint(-150, 0));
        ASSERT_LT(s->sizes()[0], 200);
    }
    auto s = teiler();
    // The new splitter was set to 300/300, yet comes back with the dragged size under the same
    // name.
    EXPECT_LT(s->sizes()[0], 200);
}

TEST(Liste, DelF2AndEnterRunTheListsButtonsOnlyWhileTheyAreEnabled) {
    Liste l({"a", "b"});
    QPushButton aendern, loeschen;
    int geaendert = 0, geloescht = 0;
    QObject::connect(&aendern, &QPushButton::clicked, [&] { ++geaendert; });
    QObject::connect(&loeschen, &QPushButton::clicked, [&] { ++geloescht; });
    listenTasten(&l.view, &aendern, &loeschen);
    l.view.setFocus();
    // F2, Return and Enter each click the change button, giving 3; Delete clicks the delete button
    // once.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(&l.view, k);
    QTest::keyClick(&l.view, Qt::Key_Delete);
    EXPECT_EQ(geaendert, 3);
    EXPECT_EQ(geloescht, 1);
    loeschen.setEnabled(false);
    // The disabled button ignores Delete, so the count stays 1.
    QTest::keyClick(&l.view, Qt::Key_Delete);
    EXPECT_EQ(geloescht, 1);
}

TEST(Liste, ACutTreeItemShowsItsWholeTextAsTooltip) {
    QTreeWidget baum;
    baum.setHeaderHidden(true);
    // The tree is narrowed to 160 px below, so the long top item is cut while "Herren" fits.
    kuerzungZeigen(&baum);
    const QString lang = QStringLiteral("Vereinsmeisterschaften 2026 der Jugend und Senioren");
    auto* oben = new QTreeWidgetItem(&baum, {lang});
    auto* kurz = new QTreeWidgetItem(oben, {"Herren"});
    baum.expandAll();
    baum.resize(160, 200);
    baum.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&baum));
    EXPECT_EQ(tooltipImBaum(baum, oben), lang);
    EXPECT_EQ(tooltipImBaum(baum, kurz), QString());
}
