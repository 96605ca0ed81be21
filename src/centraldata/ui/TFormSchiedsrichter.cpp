/*
 * Shows and edits the umpires of one tournament. SchiedsrichterModell keeps a status vector
 * alongside the list rows. It serves each status under Qt::UserRole and as a font colour, and
 * SchiedsrichterFarben reads that status back to recolour the cell palette. Every reload goes
 * through lesen: it rebuilds rows and statuses from m_sr.liste, reselects a row with selection
 * signals blocked, then refreshes the count and the buttons. Each button runs its action through
 * alsBefehl with m_prompt and a callback that reloads around the current umpire. Editing actions
 * call lesen themselves with the id that should stay current.
 */
#include "centraldata/ui/TFormSchiedsrichter.h"

#include "centraldata/ui/SchiedsrichterDialog.h"
#include "widgets/Befehl.h"
#include "widgets/ListenTasten.h"

#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace ralivo {

// m_status is replaced before the base class takes the new rows, so a view that queries data()
// once the rows change already finds their statuses. Both vectors must keep the same order.
void SchiedsrichterModell::setzen(std::vector<Zeile> zeilen, std::vector<int> status) {
    m_status = std::move(status);
    ListenModell::setzen(std::move(zeilen));
}

QVariant SchiedsrichterModell::data(const QModelIndex& index, int role) const {
    // Rows beyond the end of m_status fall through to the base class and simply lose their status
    // and colour.
    if (index.isValid() && size_t(index.row()) < m_status.size()) {
        const int status = m_status[size_t(index.row())];
        if (role == Qt::UserRole)
            return status;
        if (role == Qt::ForegroundRole)
            return Schiedsrichter::farbe(status, false).schrift;
    }
    return ListenModell::data(index, role);
}

// The status comes back through Qt::UserRole from SchiedsrichterModell::data, and the colour pair
// is chosen by whether this cell is selected.
void SchiedsrichterFarben::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool ausgewaehlt = option->state & QStyle::State_Selected;
    const SchiedsrichterFarbe f = Schiedsrichter::farbe(index.data(Qt::UserRole).toInt(), ausgewaehlt);
    // Both groups are set, so the colours stay the same when the window loses focus.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // A colour with a background replaces the selection highlight and its text colour; one
        // without only changes the normal text colour.
        if (f.hintergrund) {
            option->palette.setColor(g, QPalette::Highlight, *f.hintergrund);
            option->palette.setColor(g, QPalette::HighlightedText, f.schrift);
        } else {
            option->palette.setColor(g, QPalette::Text, f.schrift);
        }
    }
}

namespace {
// The button is created without a parent; the layout it is added to in the constructor takes it
// over.
QPushButton* knopf(const QString& text, const QString& name) {
    auto* k = new QPushButton(text);
    k->setObjectName(name);
    Dialog::nebenKnopf(k);
    return k;
}
} // namespace

TFormSchiedsrichter::TFormSchiedsrichter(Db& db, Prompt& prompt, int t_id, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_sr(db, prompt), m_t_id(t_id) {
    setWindowTitle(QStringLiteral("Schiedsrichter"));
    resize(700, 500);
    m_modell =
        new SchiedsrichterModell({QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("Tische"),
                                  QStringLiteral("Konkurrenz"), QStringLiteral("Status")},
                                 this);
    m_liste = new QTableView;
    m_liste->setObjectName(QStringLiteral("schiedsrichter"));
    gitterEinrichten(m_liste, m_modell, QStringLiteral("Schiedsrichter/liste"));
    // Several rows can be selected, so that statusSetzen can act on all of them through gewaehlte.
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setItemDelegate(new SchiedsrichterFarben(m_liste));
    m_anzahl = new QLabel;
    m_anzahl->setObjectName(QStringLiteral("anzahl"));

    m_neu = knopf(QStringLiteral("&Neu"), QStringLiteral("neu"));
    m_aendern = knopf(QStringLiteral("&Ändern"), QStringLiteral("aendern"));
    m_loeschen = knopf(QStringLiteral("&Löschen"), QStringLiteral("loeschen"));
    m_aktivieren = knopf(QStringLiteral("&Aktivieren"), QStringLiteral("aktivieren"));
    m_deaktivieren = knopf(QStringLiteral("&Deaktivieren"), QStringLiteral("deaktivieren"));
    auto* schliessen = knopf(QStringLiteral("&Schließen"), QStringLiteral("schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    // Status 1 activates and 0 deactivates; these are the values handed to m_sr.statusSetzen.
    const std::pair<QPushButton*, std::function<void()>> befehle[] = {
        {m_neu, [this] { neu(); }},
        {m_aendern, [this] { aendern(); }},
        {m_loeschen, [this] { loeschen(); }},
        {m_aktivieren, [this] { statusSetzen(1); }},
        {m_deaktivieren, [this] { statusSetzen(0); }},
    };
    for (const auto& [k, f] : befehle)
        connect(k, &QPushButton::clicked, this,
                alsBefehl(m_prompt, f, [this] { lesen(aktuellerSchiedsrichter()); }));
    listenTasten(m_liste, m_aendern, m_loeschen);
    // lesen blocks this signal while it resets the model, which is why it calls knoepfeSetzen
    // itself afterwards.
    connect(m_liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { knoepfeSetzen(); });

    auto* knoepfe = new QVBoxLayout;
    for (QPushButton* k : {m_neu, m_aendern, m_loeschen, m_aktivieren, m_deaktivieren})
        knoepfe->addWidget(k);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    auto* links = new QVBoxLayout;
    links->addWidget(m_liste, 1);
    links->addWidget(m_anzahl);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(links, 1);
    layout->addLayout(knoepfe);
    lesen(0);
}

// The window lives on the stack, so it is destroyed as soon as the modal exec returns.
void TFormSchiedsrichter::oeffnen(QWidget* parent, Db& db, Prompt& prompt, int t_id) {
    TFormSchiedsrichter w(db, prompt, t_id, parent);
    w.exec();
}

void TFormSchiedsrichter::lesen(int sr_id) {
    std::vector<ListenModell::Zeile> zeilen;
    std::vector<int> status;
    for (const SchiedsrichterZeile& z : m_sr.liste(m_t_id)) {
        zeilen.push_back(
            {z.sr_id, {z.name, z.vorname, z.tischeText(), z.konkurrenzText(), z.statusText()}, false});
        status.push_back(z.status);
    }
    {
        // The blocker suppresses currentRowChanged during the reset and reselection, so
        // knoepfeSetzen runs once, at the end.
        const QSignalBlocker still(m_liste->selectionModel());
        m_modell->setzen(std::move(zeilen), std::move(status));
        const int zeile = m_modell->zeileVon(sr_id);
        // An sr_id that is not in the list, such as 0 or a deleted id, selects row 0. An empty
        // list passes -1 and leaves no current row.
        zeileWaehlen(m_liste, zeile >= 0 ? zeile : (m_modell->rowCount() > 0 ? 0 : -1));
    }
    m_anzahl->setText(QStringLiteral("Anzahl: ") + QString::number(m_modell->rowCount()));
    knoepfeSetzen();
}

void TFormSchiedsrichter::knoepfeSetzen() {
    // Only Neu stays enabled without a current umpire; aktuellerSchiedsrichter returns 0 in that
    // case.
    const bool da = aktuellerSchiedsrichter() != 0;
    for (QPushButton* k : {m_aendern, m_loeschen, m_aktivieren, m_deaktivieren})
        k->setEnabled(da);
}

int TFormSchiedsrichter::aktuellerSchiedsrichter() const {
    const int z = aktuelleZeile(m_liste);
    return z >= 0 ? m_modell->schluessel(z) : 0;
}

std::vector<int> TFormSchiedsrichter::gewaehlte() const {
    std::vector<int> r;
    // If the view sits on a proxy model, such as a sort proxy, each selected index is mapped back
    // so that the key comes from the matching m_modell row.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m_liste->model());
    for (const QModelIndex& i : m_liste->selectionModel()->selectedRows()) {
        const QModelIndex q = proxy ? proxy->mapToSource(i) : i;
        if (q.isValid())
            r.push_back(m_modell->schluessel(q.row()));
    }
    // The ids are returned in ascending order, not in selection order. With nothing selected, the
    // current umpire alone is returned, if there is one.
    std::sort(r.begin(), r.end());
    if (r.empty() && aktuellerSchiedsrichter() != 0)
        r.push_back(aktuellerSchiedsrichter());
    return r;
}

void TFormSchiedsrichter::neu() {
    SchiedsrichterDialog d(m_db, m_prompt, this);
    // d.neu yields nothing when the dialog is cancelled, and then the list is left as it is.
    if (const std::optional<int> sr_id = d.neu(m_t_id))
        lesen(*sr_id);
}

void TFormSchiedsrichter::aendern() {
    const int sr_id = aktuellerSchiedsrichter();
    if (!sr_id)
        return;
    SchiedsrichterDialog d(m_db, m_prompt, this);
    if (d.aendern(sr_id))
        lesen(sr_id);
}

void TFormSchiedsrichter::loeschen() {
    const int sr_id = aktuellerSchiedsrichter();
    // The neighbour is read before the delete, while the row still exists, so the selection can
    // move to it afterwards.
    const int nachbar = nachbarSchluessel(m_liste);
    if (sr_id && m_sr.loeschen(sr_id))
        lesen(nachbar);
}

void TFormSchiedsrichter::statusSetzen(int status) {
    const std::vector<int> ids = gewaehlte();
    if (ids.empty())
        return;
    // The current id is remembered before the update, so the same row stays current after the
    // statuses change.
    const int aktuell = aktuellerSchiedsrichter();
    m_sr.statusSetzen(ids, status);
    lesen(aktuell);
}

} // namespace ralivo
