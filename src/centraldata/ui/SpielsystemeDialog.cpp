/*
 * Shows three linked lists: playing systems, the rounds of the current system, and the matches of
 * the current round, each with edit buttons. lesen refills the lists from top to bottom. Each
 * level selects a requested key, or else its first row, then reloads the level below. While a
 * level is refilled its selection signals are blocked, so the cascade runs once with the requested
 * keys. A user's change of system or round row reloads the lower lists from their first rows.
 * Export, import and preview are hooks set from outside.
 */
#include "centraldata/ui/SpielsystemeDialog.h"

#include "centraldata/ui/RundeDialog.h"
#include "centraldata/ui/SpielDialog.h"
#include "centraldata/ui/SystemDialog.h"
#include "core/Prompt.h"
#include "widgets/Befehl.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ralivo {

namespace {

QString anzahl(int n) {
    return QStringLiteral("Anzahl: ") + QString::number(n);
}

// gv 1 gives "Gewinner 5", gv 2 "Verlierer 5", and any other gv the bare start position "5".
QString quelleText(int gv, int wert) {
    if (gv == 1)
        return QStringLiteral("Gewinner ") + QString::number(wert);
    if (gv == 2)
        return QStringLiteral("Verlierer ") + QString::number(wert);
    return QString::number(wert);
}

QPushButton* knopf(const QString& text, const QString& name) {
    auto* k = new QPushButton(text);
    k->setObjectName(name);
    Dialog::nebenKnopf(k);
    return k;
}

// Each list gets its own key under "Spielsysteme/".
QTableView* liste(const QString& name, ListenModell* modell) {
    auto* t = new QTableView;
    t->setObjectName(name);
    gitterEinrichten(t, modell, QStringLiteral("Spielsysteme/") + name);
    return t;
}

// A list with its title above and its count and buttons below.
QVBoxLayout* block(QLabel* titel, QTableView* t, QLabel* zahl, std::initializer_list<QPushButton*> knoepfe) {
    // The title is optional (the systems list passes none). The table takes the stretch, and count
    // and buttons share one bottom row.
    auto* v = new QVBoxLayout;
    if (titel)
        v->addWidget(titel);
    v->addWidget(t, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(zahl);
    unten->addStretch();
    for (QPushButton* k : knoepfe)
        unten->addWidget(k);
    v->addLayout(unten);
    return v;
}

} // namespace

SpielsystemeDialog::SpielsystemeDialog(Db& db, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_db(db), m_systeme(db, prompt), m_spiele(db, prompt) {
    setWindowTitle(QStringLiteral("Spielsysteme"));
    resize(1000, 700);
    m_systemModell =
        new ListenModell({QStringLiteral("Nr."), QStringLiteral("Bezeichnung"), QStringLiteral("Typ"),
                          QStringLiteral("Feldgrösse"), QStringLiteral("Freilose")},
                         this);
    m_rundenModell = new ListenModell(
        {QStringLiteral("Runde Nr."), QStringLiteral("Bezeichnung"), QStringLiteral("Spiele")}, this);
    m_spielModell = new ListenModell(
        {QStringLiteral("Spiel"), QStringLiteral("Spieler oben"), QStringLiteral("Spieler unten"),
         QStringLiteral("Platz"), QStringLiteral("Seite"), QStringLiteral("Zeile"), QStringLiteral("Länge"),
         QStringLiteral("Bis Seite"), QStringLiteral("Spalte"), QStringLiteral("Rand"),
         QStringLiteral("Sieger"), QStringLiteral("Format")},
        this);
    m_systemListe = liste(QStringLiteral("systeme"), m_systemModell);
    m_rundenListe = liste(QStringLiteral("runden"), m_rundenModell);
    m_spielListe = liste(QStringLiteral("spiele"), m_spielModell);
    m_systemAnzahl = new QLabel;
    m_systemAnzahl->setObjectName(QStringLiteral("systemAnzahl"));
    m_rundenTitel = new QLabel;
    m_rundenTitel->setObjectName(QStringLiteral("rundenTitel"));
    m_rundenAnzahl = new QLabel;
    m_rundenAnzahl->setObjectName(QStringLiteral("rundenAnzahl"));
    m_spieleTitel = new QLabel;
    m_spieleTitel->setObjectName(QStringLiteral("spieleTitel"));
    m_spieleAnzahl = new QLabel;
    m_spieleAnzahl->setObjectName(QStringLiteral("spieleAnzahl"));

    m_neuKo = knopf(QStringLiteral("Neu KO-System"), QStringLiteral("neuKo"));
    m_neuRg = knopf(QStringLiteral("Neu Rangliste"), QStringLiteral("neuRg"));
    m_aendern = knopf(QStringLiteral("Ändern"), QStringLiteral("aendern"));
    m_loeschen = knopf(QStringLiteral("Löschen"), QStringLiteral("loeschen"));
    m_kopieren = knopf(QStringLiteral("Spielsystem kopieren"), QStringLiteral("kopieren"));
    m_export = knopf(QStringLiteral("Export Spielsysteme"), QStringLiteral("export"));
    m_import = knopf(QStringLiteral("Import Spielsysteme"), QStringLiteral("import"));
    m_vorschau = knopf(QStringLiteral("Vorschau"), QStringLiteral("vorschau"));
    m_rundeNeu = knopf(QStringLiteral("Neu"), QStringLiteral("rundeNeu"));
    m_rundeAendern = knopf(QStringLiteral("Ändern"), QStringLiteral("rundeAendern"));
    m_rundeLoeschen = knopf(QStringLiteral("Löschen"), QStringLiteral("rundeLoeschen"));
    m_spielNeu = knopf(QStringLiteral("Neu"), QStringLiteral("spielNeu"));
    m_spielAendern = knopf(QStringLiteral("Ändern"), QStringLiteral("spielAendern"));
    m_spielLoeschen = knopf(QStringLiteral("Löschen"), QStringLiteral("spielLoeschen"));
    auto* schliessen = knopf(QStringLiteral("&Schließen"), QStringLiteral("schliessen"));
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);

    // Maps each button to its action. The KO button creates sy_typ 2, the ranking button sy_typ 1.
    const std::pair<QPushButton*, std::function<void()>> befehle[] = {
        {m_neuKo, [this] { systemNeu(2); }},
        {m_neuRg, [this] { systemNeu(1); }},
        {m_aendern, [this] { systemAendern(); }},
        {m_loeschen, [this] { systemLoeschen(); }},
        {m_kopieren, [this] { systemKopieren(); }},
        {m_export, [this] { m_exportHook(); }},
        {m_import,
         [this] {
             m_importHook();
             // After the import hook the lists are re-read, keeping the current system.
             lesen(aktuellesSystem());
         }},
        {m_vorschau, [this] { m_vorschauHook(aktuellesSystem()); }},
        {m_rundeNeu, [this] { rundeNeu(); }},
        {m_rundeAendern, [this] { rundeAendern(); }},
        {m_rundeLoeschen, [this] { rundeLoeschen(); }},
        {m_spielNeu, [this] { spielNeu(); }},
        {m_spielAendern, [this] { spielAendern(); }},
        {m_spielLoeschen, [this] { spielLoeschen(); }},
    };
    // Each action is wrapped by alsBefehl, with a follow-up lambda that re-reads all lists with
    // the current system, round and match keys.
    for (const auto& [k, f] : befehle)
        connect(k, &QPushButton::clicked, this, alsBefehl(m_prompt, f, [this] {
                    lesen(aktuellesSystem(), aktuelleRunde(), aktuellesSpiel());
                }));
    listenTasten(m_systemListe, m_aendern, m_loeschen);
    listenTasten(m_rundenListe, m_rundeAendern, m_rundeLoeschen);
    listenTasten(m_spielListe, m_spielAendern, m_spielLoeschen);

    // A new system row reloads rounds with keys 0, so the first round and first match are
    // selected. A new round row reloads matches the same way. A new match row only updates the
    // buttons.
    connect(m_systemListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { rundenLesen(0, 0); }));
    connect(m_rundenListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            alsBefehl(m_prompt, [this] { spieleLesen(0); }));
    connect(m_spielListe->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { knoepfeSetzen(); });

    auto* oben = new QHBoxLayout;
    // Systems and rounds share the top half at 3:2; the top half and the matches split the height
    // 1:1.
    oben->addLayout(block(nullptr, m_systemListe, m_systemAnzahl, {}), 3);
    auto* systemKnoepfe = new QVBoxLayout;
    for (QPushButton* k :
         {m_neuKo, m_neuRg, m_aendern, m_loeschen, m_kopieren, m_export, m_import, m_vorschau})
        systemKnoepfe->addWidget(k);
    systemKnoepfe->addStretch();
    oben->addLayout(systemKnoepfe);
    oben->addLayout(
        block(m_rundenTitel, m_rundenListe, m_rundenAnzahl, {m_rundeNeu, m_rundeAendern, m_rundeLoeschen}),
        2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addLayout(block(m_spieleTitel, m_spielListe, m_spieleAnzahl,
                            {m_spielNeu, m_spielAendern, m_spielLoeschen, schliessen}),
                      1);
    // No system has key 0, so the first row is selected if there is one.
    lesen(0);
}

// Each hook setter refreshes the buttons, because export, import and preview are enabled only
// while their hook is set.
void SpielsystemeDialog::setExport(std::function<void()> hook) {
    m_exportHook = std::move(hook);
    knoepfeSetzen();
}

void SpielsystemeDialog::setImport(std::function<void()> hook) {
    m_importHook = std::move(hook);
    knoepfeSetzen();
}

void SpielsystemeDialog::setVorschau(std::function<void(int)> hook) {
    m_vorschauHook = std::move(hook);
    knoepfeSetzen();
}

// The Freilose column is filled only for knockout systems (sy_typ 2). The blocker stops
// currentRowChanged from reloading rounds with keys 0. rundenLesen then runs once with rd_id and
// sp_id. For example, lesen(5) with no system 5 selects the first row, or none (-1) when the list
// is empty.
void SpielsystemeDialog::lesen(int sy_id, int rd_id, int sp_id) {
    std::vector<ListenModell::Zeile> zeilen;
    for (const SystemZeile& s : m_systeme.liste())
        zeilen.push_back({s.sy_id,
                          {QString::number(s.sy_id), s.sy_bez, Spielsysteme::typText(s.sy_typ),
                           QString::number(s.sy_gr), s.sy_typ == 2 ? QString::number(s.frl_id) : QString()},
                          false});
    {
        const QSignalBlocker still(m_systemListe->selectionModel());
        m_systemModell->setzen(std::move(zeilen));
        const int zeile = m_systemModell->zeileVon(sy_id);
        zeileWaehlen(m_systemListe, zeile >= 0 ? zeile : (m_systemModell->rowCount() > 0 ? 0 : -1));
    }
    m_systemAnzahl->setText(anzahl(m_systemModell->rowCount()));
    rundenLesen(rd_id, sp_id);
}

void SpielsystemeDialog::rundenLesen(int rd_id, int sp_id) {
    const int sy_id = aktuellesSystem();
    // Without a current system, or when it can't be read, the round list is emptied.
    const std::optional<SystemZeile> s = sy_id ? m_systeme.lesen(sy_id) : std::nullopt;
    std::vector<ListenModell::Zeile> zeilen;
    if (s)
        for (const RundeZeile& r : m_systeme.runden(sy_id))
            zeilen.push_back(
                {r.rd_id, {QString::number(r.rd_nr), r.rd_bez, QString::number(r.spiele)}, false});
    {
        const QSignalBlocker still(m_rundenListe->selectionModel());
        m_rundenModell->setzen(std::move(zeilen));
        const int zeile = m_rundenModell->zeileVon(rd_id);
        zeileWaehlen(m_rundenListe, zeile >= 0 ? zeile : (m_rundenModell->rowCount() > 0 ? 0 : -1));
    }
    m_rundenTitel->setText(QStringLiteral("Runden für Spielsystem: ") + (s ? s->sy_bez : QString()));
    m_rundenAnzahl->setText(anzahl(m_rundenModell->rowCount()));
    spieleLesen(sp_id);
}

void SpielsystemeDialog::spieleLesen(int sp_id) {
    const std::optional<SystemZeile> s =
        aktuellesSystem() ? m_systeme.lesen(aktuellesSystem()) : std::nullopt;
    const std::optional<RundeZeile> r = aktuelleRunde() ? m_systeme.runde(aktuelleRunde()) : std::nullopt;
    std::vector<ListenModell::Zeile> zeilen;
    if (r)
        for (const SpielZeile& sp : m_spiele.liste(r->rd_id)) {
            QStringList w = {QString::number(sp.sp_id), quelleText(sp.gv1, sp.sp_idgv1),
                             quelleText(sp.gv2, sp.sp_idgv2), QString::number(sp.platz)};
            // Only matches with layout data fill the eight layout columns; the others show just
            // match, the two sides and place.
            if (const auto& l = sp.layout)
                w << QString::number(l->page) << QString::number(l->row) << QString::number(l->len)
                  << QString::number(l->page2) << QString::number(l->column)
                  << (l->rand == 0 ? QStringLiteral("links") : QStringLiteral("rechts"))
                  << (l->sieger == 1 ? QStringLiteral("ja") : QString())
                  << (l->hq == 1 ? QStringLiteral("quer") : QStringLiteral("hoch"));
            zeilen.push_back({sp.sp_id, w, false});
        }
    {
        const QSignalBlocker still(m_spielListe->selectionModel());
        m_spielModell->setzen(std::move(zeilen));
        const int zeile = m_spielModell->zeileVon(sp_id);
        zeileWaehlen(m_spielListe, zeile >= 0 ? zeile : (m_spielModell->rowCount() > 0 ? 0 : -1));
    }
    m_spieleTitel->setText(QStringLiteral("Spielsystem: ") + (s ? s->sy_bez : QString()) +
                           QStringLiteral(" Runde: ") + (r ? r->rd_bez : QString()));
    m_spieleAnzahl->setText(anzahl(m_spielModell->rowCount()));
    // Called last because the button states read the freshly selected rows.
    knoepfeSetzen();
}

// The two "Neu" system buttons stay enabled always. System actions and a new round need a system,
// round actions and a new match need a round, and match edit and delete need a match.
void SpielsystemeDialog::knoepfeSetzen() {
    const bool system = aktuellesSystem() != 0;
    const bool runde = aktuelleRunde() != 0;
    for (QPushButton* k : {m_aendern, m_loeschen, m_kopieren, m_rundeNeu})
        k->setEnabled(system);
    m_rundeAendern->setEnabled(runde);
    m_rundeLoeschen->setEnabled(runde);
    m_spielNeu->setEnabled(runde);
    m_spielAendern->setEnabled(aktuellesSpiel() != 0);
    m_spielLoeschen->setEnabled(aktuellesSpiel() != 0);
    m_export->setEnabled(bool(m_exportHook));
    m_import->setEnabled(bool(m_importHook));
    m_vorschau->setEnabled(system && m_vorschauHook);
}

// Key of the current row, or 0 when no row is current; callers treat 0 as "none".
int SpielsystemeDialog::aktuellesSystem() const {
    const int z = aktuelleZeile(m_systemListe);
    return z >= 0 ? m_systemModell->schluessel(z) : 0;
}

int SpielsystemeDialog::aktuelleRunde() const {
    const int z = aktuelleZeile(m_rundenListe);
    return z >= 0 ? m_rundenModell->schluessel(z) : 0;
}

int SpielsystemeDialog::aktuellesSpiel() const {
    const int z = aktuelleZeile(m_spielListe);
    return z >= 0 ? m_spielModell->schluessel(z) : 0;
}

// Returns true after a warning when the system is in use by a draw; callers then abort.
bool SpielsystemeDialog::inAuslosung(int sy_id) {
    if (!m_systeme.verwendet(sy_id))
        return false;
    m_prompt.warning(Spielsysteme::kInAuslosung);
    return true;
}

// neuMoeglich is checked before the dialog is opened. A saved system is reloaded and selected.
void SpielsystemeDialog::systemNeu(int sy_typ) {
    if (!m_systeme.neuMoeglich())
        return;
    SystemDialog d(m_db, m_prompt, sy_typ, this);
    if (const std::optional<int> sy_id = d.neu())
        lesen(*sy_id);
}

void SpielsystemeDialog::systemAendern() {
    const std::optional<SystemZeile> s = m_systeme.lesen(aktuellesSystem());
    if (!s || inAuslosung(s->sy_id))
        return;
    SystemDialog d(m_db, m_prompt, s->sy_typ, this);
    if (d.aendern(*s))
        lesen(s->sy_id);
}

// The neighbour key is taken before deleting, while the row still exists; the reload then selects
// that neighbour.
void SpielsystemeDialog::systemLoeschen() {
    const int sy_id = aktuellesSystem();
    const int nachbar = nachbarSchluessel(m_systemListe);
    if (sy_id && m_systeme.loeschen(sy_id))
        lesen(nachbar);
}

// A successful copy is reloaded and selected.
void SpielsystemeDialog::systemKopieren() {
    const int sy_id = aktuellesSystem();
    if (!sy_id)
        return;
    if (const std::optional<int> neu = m_systeme.kopieren(sy_id))
        lesen(*neu);
}

void SpielsystemeDialog::rundeNeu() {
    const int sy_id = aktuellesSystem();
    if (!sy_id)
        return;
    RundeDialog d(m_db, m_prompt, this);
    if (const std::optional<int> rd_id = d.neu(sy_id))
        lesen(sy_id, *rd_id);
}

void SpielsystemeDialog::rundeAendern() {
    const std::optional<RundeZeile> r = m_systeme.runde(aktuelleRunde());
    if (!r || inAuslosung(r->sy_id))
        return;
    // Editing a round is refused while its system is in use by a draw.
    RundeDialog d(m_db, m_prompt, this);
    if (d.aendern(*r))
        lesen(r->sy_id, r->rd_id);
}

void SpielsystemeDialog::rundeLoeschen() {
    const int rd_id = aktuelleRunde();
    const int nachbar = nachbarSchluessel(m_rundenListe);
    if (rd_id && m_systeme.rundeLoeschen(rd_id))
        lesen(aktuellesSystem(), nachbar);
}

// The system is found through the current round. The dialog gets that system's key and type, so a
// knockout form lists this system's matches as sources. naechsteNummer must succeed before the
// dialog opens.
void SpielsystemeDialog::spielNeu() {
    const std::optional<RundeZeile> r = m_systeme.runde(aktuelleRunde());
    const std::optional<SystemZeile> s = r ? m_systeme.lesen(r->sy_id) : std::nullopt;
    if (!s || inAuslosung(s->sy_id) || !m_spiele.naechsteNummer(r->rd_id, m_prompt))
        return;
    SpielDialog d(m_db, m_prompt, s->sy_id, s->sy_typ, this);
    if (const std::optional<int> sp_id = d.neu(r->rd_id))
        lesen(s->sy_id, r->rd_id, *sp_id);
}

void SpielsystemeDialog::spielAendern() {
    // The match is read by its own key; the system is the current system row.
    const std::optional<SpielZeile> sp = m_spiele.lesen(aktuellesSpiel());
    const std::optional<SystemZeile> s = m_systeme.lesen(aktuellesSystem());
    if (!sp || !s || inAuslosung(s->sy_id))
        return;
    SpielDialog d(m_db, m_prompt, s->sy_id, s->sy_typ, this);
    if (d.aendern(*sp))
        lesen(s->sy_id, sp->rd_id, sp->sp_id);
}

void SpielsystemeDialog::spielLoeschen() {
    const int sp_id = aktuellesSpiel();
    // As with systems, the neighbour is taken before deletion and selected after the reload.
    const int nachbar = nachbarSchluessel(m_spielListe);
    if (sp_id && m_spiele.loeschen(sp_id))
        lesen(aktuellesSystem(), aktuelleRunde(), nachbar);
}

} // namespace ralivo
