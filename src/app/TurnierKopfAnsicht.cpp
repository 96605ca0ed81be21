/*
 * Builds the header panel once in the constructor: a grid of the tournament name and three counts,
 * a list of active users, and a horizontal bar chart with four single-value bar sets. zeigen later
 * fills the counts, relabels the bar sets and rescales the value axis. The widgets are kept as
 * members so that wert can read the shown text back by caption.
 */
#include "app/TurnierKopfAnsicht.h"

#include "tournament/TurnierKopf.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace ralivo {

TurnierKopfAnsicht::TurnierKopfAnsicht(QWidget* parent) : QWidget(parent) {
    setToolTip(QStringLiteral("DoppelKlick für Meldestatsitik"));
    auto* hl = new QHBoxLayout(this);
    auto* zahlen = new QGridLayout;
    m_turnierName = new QLabel;
    QFont gross = m_turnierName->font();
    gross.setPointSize(gross.pointSize() + 4);
    gross.setBold(true);
    m_turnierName->setFont(gross);
    zahlen->addWidget(m_turnierName, 0, 0, 1, 2);
    const QString captions[] = {QStringLiteral("Teilnehmer:"), QStringLiteral("Starts:"),
                                QStringLiteral("Vereine:")};
    // Pointers to the members let one loop create all three value labels in the same order as
    // captions.
    QLabel** werte[] = {&m_teilnehmer, &m_starts, &m_vereine};
    for (int i = 0; i < 3; ++i) {
        zahlen->addWidget(new QLabel(captions[i]), i + 1, 0);
        *werte[i] = new QLabel(QStringLiteral("0"));
        (*werte[i])->setObjectName(captions[i]);
        zahlen->addWidget(*werte[i], i + 1, 1);
    }
    zahlen->addWidget(new QLabel(QStringLiteral("DB-Verzeichnis:")), 4, 0);
    m_datenbank = new QLabel;
    zahlen->addWidget(m_datenbank, 4, 1);
    // Stretch factors 2, 1 and 3 split the width between counts, users and chart.
    hl->addLayout(zahlen, 2);

    auto* anwender = new QVBoxLayout;
    anwender->addWidget(new QLabel(QStringLiteral("Aktive Anwender:")));
    m_anwender = new QListWidget;
    m_anwender->setMaximumHeight(90);
    anwender->addWidget(m_anwender);
    hl->addLayout(anwender, 1);

    m_chart = new QChart;
    m_chart->setTitle(QString());
    m_chart->legend()->setAlignment(Qt::AlignRight);
    auto* serien = new QHorizontalBarSeries;
    // Each of the four sets holds one bar at index 0, which zeigen overwrites with replace(0,
    // ...).
    for (int i = 0; i < 4; ++i) {
        m_serien[i] = new QBarSet(Kopfdaten::serienName(i) + QStringLiteral("[0]"));
        *m_serien[i] << 0;
        serien->append(m_serien[i]);
    }
    m_chart->addSeries(serien);
    auto* achseY = new QBarCategoryAxis;
    achseY->append(QStringLiteral("Anzahl Spiele"));
    // The chart keeps the room for the whole caption.
    achseY->setTruncateLabels(false);
    m_chart->addAxis(achseY, Qt::AlignLeft);
    serien->attachAxis(achseY);
    auto* achseX = new QValueAxis;
    achseX->setLabelFormat(QStringLiteral("%d"));
    m_chart->addAxis(achseX, Qt::AlignBottom);
    serien->attachAxis(achseX);
    auto* chartView = new QChartView(m_chart);
    chartView->setMinimumHeight(150);
    hl->addWidget(chartView, 3);
}

void TurnierKopfAnsicht::setTurnierName(const QString& name) {
    m_turnierName->setText(name);
}

void TurnierKopfAnsicht::setDatenbank(const QString& text) {
    m_datenbank->setText(text);
    m_datenbank->setToolTip(text);
}

void TurnierKopfAnsicht::setAnwender(const QStringList& zeilen) {
    m_anwender->clear();
    m_anwender->addItems(zeilen);
}

void TurnierKopfAnsicht::zeigen(const Kopfdaten& k) {
    m_teilnehmer->setText(QString::number(k.teilnehmer));
    m_starts->setText(QString::number(k.starts));
    m_vereine->setText(QString::number(k.vereine));
    // Starts at 1, so the axis spans at least 0..1 even when every count is zero.
    int hoechste = 1;
    for (int i = 0; i < 4; ++i) {
        m_serien[i]->setLabel(k.serienTitel(i));
        m_serien[i]->replace(0, k.serienAnzahl(i));
        hoechste = qMax(hoechste, k.serienAnzahl(i));
    }
    // value(0) yields null when there is no horizontal axis, and then the axis is left as it is.
    if (auto* achse = qobject_cast<QValueAxis*>(m_chart->axes(Qt::Horizontal).value(0))) {
        // Whole-number ticks only: counts have no fractions.
        achse->setRange(0, hoechste);
        achse->setTickType(QValueAxis::TicksDynamic);
        achse->setTickAnchor(0);
        // Rounds hoechste/5 up to keep about five steps: 23 gives 27/5 = 5, so ticks fall at 0, 5,
        // 10, 15, 20 within 0..23. For 3 the interval is 1.
        achse->setTickInterval(qMax(1, (hoechste + 4) / 5));
    }
}

// Only the four exact captions match. Any other text, including the tournament name, gives an
// empty string.
QString TurnierKopfAnsicht::wert(const QString& caption) const {
    if (caption == QLatin1String("Teilnehmer:"))
        return m_teilnehmer->text();
    if (caption == QLatin1String("Starts:"))
        return m_starts->text();
    if (caption == QLatin1String("Vereine:"))
        return m_vereine->text();
    if (caption == QLatin1String("DB-Verzeichnis:"))
        return m_datenbank->text();
    return {};
}

} // namespace ralivo
