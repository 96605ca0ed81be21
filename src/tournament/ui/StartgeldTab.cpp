/*
 * Builds the fee tab: a table of clubs with their totals, a table of the chosen club's documents
 * with an info box and the tournament totals, and a grid of command buttons. lesen reloads the fee
 * state with the current draw filter, fills the totals and club rows, and keeps the previously
 * chosen club selected. It then calls vereinGewechselt, which loads that club's documents, selects
 * the first one and lets buchungGewechselt show its info. Both check boxes and every connected
 * button go through alsBefehl and end in lesen, so the tables show what a command changed.
 */
#include "tournament/ui/StartgeldTab.h"

#include "core/Dates.h"
#include "db/Db.h"
#include "reports/BelegBericht.h"
#include "reports/ui/BerichtVorschau.h"
#include "tournament/Belege.h"
#include "tournament/ui/BuchungStatusDialog.h"
#include "tournament/ui/StartgeldDialog.h"
#include "widgets/Befehl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// The values array in lesen is matched to these labels by position, so a new label needs a value
// at the same index there.
const char* const kGesamt[] = {
    "Startgeld Soll:", "Nachmeldegebühr:",      "Gebühr:",        "Rabatt:",
    "Belege Soll:",    "Noch nicht berechnet:", "Startgeld Ist:", "Startgeld Saldo:"};

// Any colour other than Blau or Rot falls through to dark green.
QColor farbe(BelegFarbe f) {
    return f == BelegFarbe::Blau  ? QColor(Qt::blue)
           : f == BelegFarbe::Rot ? QColor(Qt::red)
                                  : QColor(Qt::darkGreen);
}

// One column per header text; cells can't be edited, a click selects the whole row, only one row
// at a time, and row numbers are hidden.
QTableWidget* gitter(const QString& name, const QStringList& koepfe) {
    auto* t = new QTableWidget(0, static_cast<int>(koepfe.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(koepfe);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    return t;
}

// Column 0 stays left-aligned and every later column (amounts, dates) is right-aligned, e.g. the
// club name left and "TN Anzahl" right. Any item already in a cell is replaced by setItem.
void zeileSetzen(QTableWidget* t, int r, const QStringList& werte, const QColor& f, bool kursiv = false) {
    for (int c = 0; c < werte.size(); ++c) {
        auto* item = new QTableWidgetItem(werte[c]);
        if (c > 0)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setForeground(f);
        QFont font = item->font();
        font.setItalic(kursiv);
        item->setFont(font);
        t->setItem(r, c, item);
    }
}

// The selected row: its colour as background with white text.
void auswahlFarbe(QTableWidget* t) {
    // Takes the colour from the column-0 item, so the row must already be filled by zeileSetzen.
    // With no current row or no item the palette is left as it was.
    const int r = t->currentRow();
    if (r < 0 || !t->item(r, 0))
        return;
    QPalette p = t->palette();
    p.setColor(QPalette::Highlight, t->item(r, 0)->foreground().color());
    p.setColor(QPalette::HighlightedText, Qt::white);
    t->setPalette(p);
}

// Keys of 0 or below give an empty cell instead of a date.
QString datumText(int key) {
    return key > 0 ? Utils::datumAusKey(key) : QString();
}

} // namespace

StartgeldTab::StartgeldTab(Db& db, Prompt& prompt, QWidget* parent, const Clock& clock)
    : QWidget(parent), m_db(db), m_prompt(prompt), m_clock(clock) {
    // The default opens a modal preview; zeigen can be replaced before any command runs.
    zeigen = [this](const Dokument& d) {
        BerichtVorschau v(m_prompt, d, this);
        v.exec();
    };
    m_auslosung = new QCheckBox(QStringLiteral("Auslosungen bei Startgeld berücksichtigen"));
    m_auslosung->setObjectName(QStringLiteral("auslosung"));
    m_ohneAk = new QCheckBox(QStringLiteral("Spieler ausser Konkurrenz Startgeld nicht berücksichtigen"));
    m_ohneAk->setObjectName(QStringLiteral("ohneAusserKonkurrenz"));
    // Stays disabled until the draw box is checked, see its toggled handler below.
    m_ohneAk->setEnabled(false);
    m_vereine = gitter(QStringLiteral("vereine"),
                       {QStringLiteral("Verein"), QStringLiteral("TN Anzahl"), QStringLiteral("STG"),
                        QStringLiteral("NG"), QStringLiteral("Gebühr"), QStringLiteral("Rabatt"),
                        QStringLiteral("IST")});
    m_buchungen = gitter(QStringLiteral("buchungen"),
                         {QStringLiteral("Rechnungsnr."), QStringLiteral("STG"), QStringLiteral("Rabatt"),
                          QStringLiteral("Gebühr"), QStringLiteral("IST"), QStringLiteral("Rech.Datum"),
                          QStringLiteral("Buch.Datum")});
    m_info = new QPlainTextEdit;
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setReadOnly(true);

    auto* gesamt = new QGroupBox(QStringLiteral("Gesamtstartgeld"));
    auto* form = new QFormLayout(gesamt);
    // Each label is stored under the same text that labels its form row, which is the key gesamt()
    // and lesen use.
    for (const char* n : kGesamt) {
        auto* l = new QLabel;
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_gesamt[QString::fromUtf8(n)] = l;
        form->addRow(QString::fromUtf8(n), l);
    }

    auto* knoepfe = new QGridLayout;
    const std::pair<const char*, const char*> namen[] = {
        {"vereinStartgeld", "&Verein Startgeld"},
        {"alleVereine", "&Alle Vereine Rechnung/Quittung erstellen"},
        {"alleSpieler", "&Alle Spieler Startgeld"},
        {"optionen", "Optionen Layout Rechnung/Quittung"},
        {"anzeigen", "&Rechnung/Quittung anzeigen"},
        {"stornieren", "Rechnung/Quittung &stornieren"},
        {"status", "Rechnung Status Bezahlt/&Gebucht setzen"},
        {"uebersicht", "&Übersicht Startgeld"}};
    // n / 4 and n % 4 lay the eight buttons out in two rows of four, e.g. the sixth button
    // "stornieren" (n = 5) goes to row 1, column 1.
    int n = 0;
    for (const auto& [name, text] : namen) {
        auto* k = new QPushButton(QString::fromUtf8(text));
        k->setObjectName(QString::fromUtf8(name));
        knoepfe->addWidget(k, n / 4, n % 4);
        ++n;
    }

    auto* links = new QVBoxLayout;
    links->addWidget(m_auslosung);
    links->addWidget(m_ohneAk);
    links->addWidget(m_vereine, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(m_buchungen, 1);
    rechts->addWidget(new QLabel(QStringLiteral("Info zur Buchung")));
    rechts->addWidget(m_info);
    rechts->addWidget(gesamt);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 3);
    oben->addLayout(rechts, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addLayout(knoepfe);
    // Their windows are still to come.
    for (const char* name : {"alleVereine", "alleSpieler", "optionen"})
        knopf(QString::fromUtf8(name))->setEnabled(false);

    // Unchecking draws also clears the out-of-competition box; if it was checked, its own toggled
    // handler runs lesen once before this one does.
    connect(m_auslosung, &QCheckBox::toggled, this, alsBefehl(m_prompt, [this](bool an) {
                if (!an)
                    m_ohneAk->setChecked(false);
                m_ohneAk->setEnabled(an);
                lesen();
            }));
    connect(m_ohneAk, &QCheckBox::toggled, this, alsBefehl(m_prompt, [this] { lesen(); }));
    // lesen and vereinGewechselt block these signals while they refill the tables and then call
    // the handlers once themselves.
    connect(m_vereine, &QTableWidget::currentCellChanged, this,
            alsBefehl(m_prompt, [this] { vereinGewechselt(); }));
    connect(m_buchungen, &QTableWidget::currentCellChanged, this,
            alsBefehl(m_prompt, [this] { buchungGewechselt(); }));
    const std::pair<const char*, void (StartgeldTab::*)()> befehle[] = {
        {"vereinStartgeld", &StartgeldTab::vereinStartgeld},
        {"anzeigen", &StartgeldTab::belegAnzeigen},
        {"stornieren", &StartgeldTab::belegStornieren},
        {"status", &StartgeldTab::statusSetzen},
        {"uebersicht", &StartgeldTab::uebersicht}};
    // m = m copies the member pointer into the lambda, as a structured binding can't be captured
    // by name in C++17. Both lambdas given to alsBefehl end in lesen.
    for (const auto& [name, m] : befehle)
        connect(knopf(QString::fromUtf8(name)), &QPushButton::clicked, this,
                alsBefehl(
                    m_prompt,
                    [this, m = m] {
                        (this->*m)();
                        lesen();
                    },
                    [this] { lesen(); }));
}

// Searches the child widgets by object name on each call and gives null for an unknown name.
QPushButton* StartgeldTab::knopf(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

// An unknown label gives an empty string.
QString StartgeldTab::gesamt(const QString& name) const {
    const auto i = m_gesamt.find(name);
    return i == m_gesamt.end() ? QString() : i->second->text();
}

// The second flag is true only when both boxes are checked, so players out of competition are
// never left out unless draws count.
AusloFilter StartgeldTab::filter() const {
    return {m_auslosung->isChecked(), m_auslosung->isChecked() && m_ohneAk->isChecked()};
}

// A hidden tab only marks the data as stale; showEvent reloads it when the tab is shown again.
void StartgeldTab::zeigeTurnier(int t_id) {
    m_t_id = t_id;
    m_veraltet = true;
    if (isVisible())
        befehl(m_prompt, [this] { lesen(); });
}

void StartgeldTab::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    befehl(m_prompt, [this] { lesen(); });
}

// The current club is read before the rows are cleared, so the same club is chosen again after the
// reload. If it is gone, row 0 is chosen.
void StartgeldTab::lesen() {
    m_veraltet = false;
    const int verein = aktuellerVerein();
    m_vereinZeilen.clear();
    m_vereine->setRowCount(0);
    for (auto& [name, l] : m_gesamt)
        l->clear();
    // With no tournament the tables and totals stay empty, and vereinGewechselt clears the
    // documents and turns off the buttons.
    if (m_t_id <= 0) {
        vereinGewechselt();
        return;
    }
    const StartgeldStand s = StartgeldStand::laden(m_db, m_t_id, filter());
    m_vereinZeilen = Startgeld::QVereinStartgeld(s);
    const GesamtStartgeld g = Startgeld::stg_gesamt(s);
    // Same order as kGesamt; the balance is computed by saldo().
    const Geld werte[] = {g.soll,           g.ng,  g.gebuehr, g.rabatt, g.belegeSoll,
                          g.nichtBerechnet, g.ist, g.saldo()};
    int i = 0;
    // e.g. "Startgeld Soll:" shows g.soll's text, a space and the currency s.wkz.
    for (const char* n : kGesamt)
        m_gesamt[QString::fromUtf8(n)]->setText(werte[i++].text() + u' ' + s.wkz);
    // Blocks currentCellChanged while rows are rebuilt, so vereinGewechselt runs once at the end
    // and not for every intermediate selection.
    const QSignalBlocker still(m_vereine);
    m_vereine->setRowCount(static_cast<int>(m_vereinZeilen.size()));
    int r = 0, neu = 0;
    for (const VereinStartgeld& v : m_vereinZeilen) {
        zeileSetzen(m_vereine, r,
                    {v.verein, QString::number(v.tnAnzahl), v.soll.text(), v.ng.text(), v.gebuehr.text(),
                     v.rabatt.text(), v.ist.text()},
                    v.rot() ? QColor(Qt::red) : QColor(Qt::darkGreen));
        if (v.v_id == verein)
            neu = r;
        ++r;
    }
    // Signals are still blocked, so setCurrentCell doesn't reach vereinGewechselt; it is called
    // below instead.
    if (r > 0)
        m_vereine->setCurrentCell(neu, 0);
    vereinGewechselt();
}

// A table row maps by position to m_vereinZeilen, which works because sorting is never turned on.
// No row or a row out of range gives 0.
int StartgeldTab::aktuellerVerein() const {
    const int r = m_vereine->currentRow();
    return r >= 0 && r < static_cast<int>(m_vereinZeilen.size()) ? m_vereinZeilen[static_cast<size_t>(r)].v_id
                                                                 : 0;
}

// Same mapping for documents; 0 means no document is selected.
qint64 StartgeldTab::aktuelleBuchung() const {
    const int r = m_buchungen->currentRow();
    return r >= 0 && r < static_cast<int>(m_buchungZeilen.size())
               ? m_buchungZeilen[static_cast<size_t>(r)].rech_id
               : 0;
}

void StartgeldTab::vereinGewechselt() {
    auswahlFarbe(m_vereine);
    const int v_id = aktuellerVerein();
    // Blocks the selection signal while rows are replaced; buchungGewechselt is called once
    // afterwards.
    const QSignalBlocker still(m_buchungen);
    m_buchungZeilen.clear();
    // Loads the whole fee state again just to get this club's documents; with no club the list
    // stays empty.
    if (v_id > 0)
        m_buchungZeilen = Startgeld::QBuchungen(StartgeldStand::laden(m_db, m_t_id, filter()), v_id);
    m_buchungen->setRowCount(static_cast<int>(m_buchungZeilen.size()));
    int r = 0;
    for (const BuchungZeile& b : m_buchungZeilen) {
        zeileSetzen(m_buchungen, r++,
                    {QString::number(b.rech_id), b.sollsum.text(), b.rabatt.text(), b.gebuehr.text(),
                     b.istsum.text(), datumText(b.rechdatum), datumText(b.buchdatum)},
                    farbe(b.farbe), b.kursiv());
    }
    if (r > 0)
        m_buchungen->setCurrentCell(0, 0);
    buchungGewechselt();
    // Show, cancel and status need a document, the club command needs a club, and the overview
    // needs a tournament.
    const bool beleg = r > 0;
    for (const char* name : {"anzeigen", "stornieren", "status"})
        knopf(QString::fromUtf8(name))->setEnabled(beleg);
    knopf(QStringLiteral("vereinStartgeld"))->setEnabled(v_id > 0);
    knopf(QStringLiteral("uebersicht"))->setEnabled(m_t_id > 0);
}

void StartgeldTab::buchungGewechselt() {
    auswahlFarbe(m_buchungen);
    const int r = m_buchungen->currentRow();
    m_info->setPlainText(r >= 0 && r < static_cast<int>(m_buchungZeilen.size())
                             ? m_buchungZeilen[static_cast<size_t>(r)].info
                             : QString());
}

void StartgeldTab::vereinStartgeld() {
    const int v_id = aktuellerVerein();
    if (v_id <= 0)
        return;
    // Tag 0 makes the dialog check every row, since a tag below 1 means all rows.
    StartgeldDialog d(m_db, m_prompt, m_t_id, v_id, 0, filter(), this, m_clock);
    d.exec();
}

void StartgeldTab::belegAnzeigen() {
    // Nothing happens when no document is selected or anzeigen returns no content.
    if (const qint64 r = aktuelleBuchung())
        if (const std::optional<BelegInhalt> b = Belege(m_db, m_prompt, m_clock).anzeigen(r))
            zeigen(BelegBericht::beleg(*b));
}

void StartgeldTab::belegStornieren() {
    if (const qint64 r = aktuelleBuchung())
        Belege(m_db, m_prompt, m_clock).belegStornieren(r);
}

void StartgeldTab::statusSetzen() {
    if (const qint64 r = aktuelleBuchung()) {
        BuchungStatusDialog d(m_db, m_prompt, r, this, m_clock);
        d.exec();
    }
}

void StartgeldTab::uebersicht() {
    // The overview is built from freshly loaded state with the current filter.
    if (m_t_id > 0)
        zeigen(BelegBericht::uebersicht(StartgeldStand::laden(m_db, m_t_id, filter())));
}

} // namespace ralivo
