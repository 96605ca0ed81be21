/*
 * Shows one tournament's configuration: header values, organiser and invoice addresses, a tree of
 * classes with their competitions, and lists of area criteria and halls. zeigeTurnier loads all of
 * it for a tournament id, and an id of 0 blanks everything. Each command runs through alsBefehl
 * with neuLesen as the fallback. A command opens a dialog whose save lambda calls the matching
 * data class and captures the new id. The tab then re-reads the affected part, keeps the selection
 * by key and notifies the main window through the baumNeu and tabsNeu hooks. Tree nodes carry
 * their class and competition ids in item data, and gewaehlt reads them back.
 */
#include "tournament/ui/KonfigurationTab.h"

#include "core/Clock.h"
#include "tournament/Klassen.h"
#include "tournament/Konkurrenzen.h"
#include "tournament/Kriterien.h"
#include "tournament/Turniere.h"
#include "tournament/Turnierhallen.h"
#include "tournament/ui/KlasseDialog.h"
#include "tournament/ui/KonkurrenzDialog.h"
#include "tournament/ui/KriteriumDialog.h"
#include "tournament/ui/TurnierhalleDialog.h"
#include "widgets/Ansicht.h"
#include "widgets/Befehl.h"
#include "widgets/Kuerzung.h"
#include "widgets/ListenModell.h"
#include "widgets/ListenTasten.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// These are item data roles on column 0 of the tree. They hold the class id, the competition id
// and the node state, which baueKlassenBaum and gewaehlt read back.
constexpr int kKlasseRolle = Qt::UserRole;
constexpr int kKonkurrenzRolle = Qt::UserRole + 1;
constexpr int kZustandRolle = Qt::UserRole + 2;

// State images: 1 singles, 2 doubles/mixed, 3 class.
QIcon zustandsBild(int zustand) {
    // The array is indexed by zustand - 1. The range check below leaves any other value, 0 for
    // example, as a fully transparent 12x12 image.
    static const QColor farben[] = {QColor(0x2e, 0x8b, 0x57), QColor(0xb8, 0x86, 0x0b),
                                    QColor(0x6a, 0x6a, 0x6a)};
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    if (zustand >= 1 && zustand <= 3) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(farben[zustand - 1]);
        // Class nodes are drawn as squares, and singles and doubles nodes as circles.
        if (zustand == KlassenKnoten::Klasse)
            p.drawRect(1, 1, 10, 10);
        else
            p.drawEllipse(1, 1, 10, 10);
    }
    return QIcon(pm);
}

QTableView* liste(ListenModell* modell, const QString& name) {
    auto* t = new QTableView;
    t->setObjectName(name);
    // The view's settings key is "Konfiguration/" followed by the object name, so each list keeps
    // its own key.
    gitterEinrichten(t, modell, QStringLiteral("Konfiguration/") + name);
    return t;
}

// Makes the row of key current, else the row it was in, clamped to the list.
void zeileHalten(QTableView* liste, ListenModell* modell, int schluessel, int alteZeile) {
    // Example: the key is gone after a delete, the old row was 5 and 3 rows are left. The row
    // becomes qBound(0, 5, 2) = 2, the last row. An empty list keeps -1.
    int zeile = modell->zeileVon(schluessel);
    if (zeile < 0 && modell->rowCount() > 0)
        zeile = qBound(0, alteZeile, modell->rowCount() - 1);
    zeileWaehlen(liste, zeile);
}

QPushButton* knopf(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    return b;
}

QLabel* wertLabel(const QString& name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
} // namespace

KonfigurationTab::KonfigurationTab(Db& db, Prompt& prompt, const Clock& clock, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_db(db), m_prompt(prompt), m_clock(clock), m_hooks(std::move(hooks)) {
    // Every command runs through this: an error is shown and the tab read again.
    auto befehlVon = [this](void (KonfigurationTab::*methode)()) {
        return alsBefehl(
            m_prompt, [this, methode] { (this->*methode)(); }, [this] { neuLesen(); });
    };
    auto* layout = new QVBoxLayout(this);

    // Name and fees of the tournament.
    auto* kopf = new QGridLayout;
    m_name = wertLabel(QStringLiteral("Turnierbezeichnung:"));
    QFont f = m_name->font();
    f.setBold(true);
    m_name->setFont(f);
    m_stgmax = wertLabel(QStringLiteral("Max. Startgeld"));
    m_wkz = wertLabel(QStringLiteral("Währung"));
    m_ng = wertLabel(QStringLiteral("Nachmeldegebühr"));
    kopf->addWidget(new QLabel(QStringLiteral("Turnierbezeichnung:")), 0, 0);
    kopf->addWidget(m_name, 0, 1, 1, 5);
    // The three caption/value pairs fill row 1 from left to right, so columns 0 to 5 alternate
    // between caption and value.
    const std::pair<const char*, QLabel*> gebuehren[] = {
        {"Max. Startgeld", m_stgmax}, {"Währung", m_wkz}, {"Nachmeldegebühr", m_ng}};
    int spalte = 0;
    for (const auto& [caption, label] : gebuehren) {
        kopf->addWidget(new QLabel(QString::fromUtf8(caption)), 1, spalte++);
        kopf->addWidget(label, 1, spalte++);
    }
    layout->addLayout(kopf);

    // Organiser and invoice address, filled by the main window.
    auto* adressen = new QHBoxLayout;
    auto* vbox = new QGroupBox(QStringLiteral("Veranstalter"));
    m_veranstalter = wertLabel(QStringLiteral("veranstalter"));
    (new QVBoxLayout(vbox))->addWidget(m_veranstalter);
    auto* rbox = new QGroupBox(QStringLiteral("Rechnungsanschrift"));
    m_rechnung = wertLabel(QStringLiteral("rechnungsanschrift"));
    (new QVBoxLayout(rbox))->addWidget(m_rechnung);
    adressen->addWidget(vbox);
    adressen->addWidget(rbox);
    adressen->addStretch();
    layout->addLayout(adressen);

    auto* splitter = new QSplitter;
    m_baum = new QTreeWidget;
    m_baum->setObjectName(QStringLiteral("klassenBaum"));
    m_baum->setHeaderHidden(true);
    m_baum->setContextMenuPolicy(Qt::CustomContextMenu);
    kuerzungZeigen(m_baum);
    splitter->addWidget(m_baum);

    m_klassenMenu = new QMenu(this);
    const char* const texte[] = {"Neue Turnierklasse",       "Ändern Turnierklasse",
                                 "Löschen Turnierklasse",    "Neue Turnierkonkurrenz",
                                 "Ändern Turnierkonkurrenz", "Lösche Turnierkonkurrenz"};
    void (KonfigurationTab::*befehle[])() = {
        &KonfigurationTab::neueKlasse,        &KonfigurationTab::aendernKlasse,
        &KonfigurationTab::loeschenKlasse,    &KonfigurationTab::neueKonkurrenz,
        &KonfigurationTab::aendernKonkurrenz, &KonfigurationTab::loeschenKonkurrenz};
    // The six entries of m_aktionen follow the order of texte and befehle. klassenMenuZustand
    // enables them in that order, and baumBefehl indexes them with KlassenAktion values. A
    // separator after the third entry splits the class actions from the competition actions.
    for (int i = 0; i < 6; ++i) {
        m_aktionen[i] = m_klassenMenu->addAction(QString::fromUtf8(texte[i]));
        connect(m_aktionen[i], &QAction::triggered, this, befehlVon(befehle[i]));
        if (i == 2)
            m_klassenMenu->addSeparator();
    }
    // Every change of the current node updates which menu entries are enabled for that node.
    connect(m_baum, &QTreeWidget::currentItemChanged, this,
            alsBefehl(m_prompt, [this] { klassenMenuZustand(); }));
    connect(m_baum, &QTreeWidget::customContextMenuRequested, this,
            alsBefehl(m_prompt, [this](const QPoint& pos) {
                // A right-click on a node first makes it current, so the menu acts on the clicked
                // node. A right-click on empty space keeps the old current node.
                if (QTreeWidgetItem* it = m_baum->itemAt(pos))
                    m_baum->setCurrentItem(it);
                klassenMenuZustand();
                m_klassenMenu->popup(m_baum->viewport()->mapToGlobal(pos));
            }));

    auto* rechts = new QWidget;
    auto* rl = new QVBoxLayout(rechts);
    auto* krBox = new QGroupBox(QStringLiteral("Kriterium Gebiet"));
    auto* kbl = new QVBoxLayout(krBox);
    m_kriterienModell =
        new ListenModell({QStringLiteral("Bezeichnung"), QStringLiteral("Stufe Gebiet")}, this);
    m_kriterien = liste(m_kriterienModell, QStringLiteral("kriterien"));
    kbl->addWidget(m_kriterien);
    auto* kk = new QHBoxLayout;
    m_krNeu = knopf(QStringLiteral("&Neu"), QStringLiteral("kriteriumNeu"));
    m_krAendern = knopf(QStringLiteral("&Ändern"), QStringLiteral("kriteriumAendern"));
    m_krLoeschen = knopf(QStringLiteral("&Löschen"), QStringLiteral("kriteriumLoeschen"));
    for (QPushButton* b : {m_krNeu, m_krAendern, m_krLoeschen})
        kk->addWidget(b);
    kbl->addLayout(kk);
    connect(m_krNeu, &QPushButton::clicked, this, befehlVon(&KonfigurationTab::neuesKriterium));
    connect(m_krAendern, &QPushButton::clicked, this, befehlVon(&KonfigurationTab::aendernKriterium));
    connect(m_krLoeschen, &QPushButton::clicked, this, befehlVon(&KonfigurationTab::loeschenKriterium));
    rl->addWidget(krBox);

    auto* haBox = new QGroupBox(QStringLiteral("Turnier Sporthallen"));
    auto* hbl = new QVBoxLayout(haBox);
    m_hallenModell = new ListenModell(
        {QStringLiteral("Sporthalle"), QStringLiteral("weitere Bez."), QStringLiteral("Aufbau")}, this);
    m_hallen = liste(m_hallenModell, QStringLiteral("hallen"));
    hbl->addWidget(m_hallen);
    auto* hk = new QHBoxLayout;
    m_haNeu = knopf(QStringLiteral("Neu &Halle"), QStringLiteral("halleNeu"));
    m_haLoeschen = knopf(QStringLiteral("Lö&schen"), QStringLiteral("halleLoeschen"));
    hk->addWidget(m_haNeu);
    hk->addWidget(m_haLoeschen);
    hk->addStretch();
    hbl->addLayout(hk);
    connect(m_haNeu, &QPushButton::clicked, this, befehlVon(&KonfigurationTab::neueHalle));
    connect(m_haLoeschen, &QPushButton::clicked, this, befehlVon(&KonfigurationTab::loeschenHalle));
    rl->addWidget(haBox);
    splitter->addWidget(rechts);
    // The tree gets three parts of the spare width and the right-hand column two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    teilerMerken(splitter, QStringLiteral("Konfiguration/teiler"));
    layout->addWidget(splitter, 1);

    listenTasten(m_kriterien, m_krAendern, m_krLoeschen);
    // The hall list has no change button, so only the delete key is wired.
    listenTasten(m_hallen, nullptr, m_haLoeschen);
    // The class tree: the change or delete entry of its menu that fits the node.
    auto baumBefehl = [this](KlassenAktion klasse, KlassenAktion konkurrenz) {
        return alsBefehl(
            m_prompt,
            [this, klasse, konkurrenz] {
                // The enabled state is recomputed for the current node before the action is
                // triggered.
                klassenMenuZustand();
                const std::optional<TNodeKlasseInfo> k = gewaehlt();
                // A node with kn_id 0 triggers the class action, and any other triggers the
                // competition action. A node with kl_id 0, or no current node, does nothing.
                if (k && k->kl_id > 0)
                    m_aktionen[k->kn_id > 0 ? konkurrenz : klasse]->trigger();
            },
            [this] { neuLesen(); });
    };
    listenTasten(m_baum, baumBefehl(AendernKlasse, AendernKonkurrenz),
                 baumBefehl(LoeschenKlasse, LoescheKonkurrenz));

    // With id 0 the header stays blank, the tree empty, all six menu actions disabled and every
    // list button off.
    zeigeTurnier(0);
}

// Finds the value label whose object name equals caption. The four labels are named after their
// captions, so "Währung" returns m_wkz's text. An unknown caption gives an empty string.
QString KonfigurationTab::wert(const QString& caption) const {
    for (QLabel* l : {m_name, m_stgmax, m_wkz, m_ng})
        if (l->objectName() == caption)
            return l->text();
    return {};
}

void KonfigurationTab::setAdressen(const QStringList& veranstalter, const QStringList& rechnung) {
    // Each entry becomes one line of the label.
    m_veranstalter->setText(veranstalter.join(QLatin1Char('\n')));
    m_rechnung->setText(rechnung.join(QLatin1Char('\n')));
}

void KonfigurationTab::zeigeTurnier(int t_id) {
    m_t_id = t_id;
    // An id of 0 or below skips the database and blanks all four header fields.
    const std::optional<TurnierDaten> d = t_id > 0 ? Turniere(m_db, m_prompt).lesen(t_id) : std::nullopt;
    m_name->setText(d ? d->tur_bez : QString());
    m_stgmax->setText(d ? d->stgmax : QString());
    m_wkz->setText(d ? d->wkz : QString());
    m_ng->setText(d ? d->ng : QString());
    // The tree is rebuilt without a selection here. neuLesen rebuilds it again afterwards to
    // restore the previous node.
    baueKlassenBaum({});
    leseKriterien();
    leseHallen();
}

QTreeWidgetItem* KonfigurationTab::knoten(QTreeWidgetItem* parent, const KlassenKnoten& k) {
    // The root node given by KlassenBaum::aufbauen becomes a top-level item, and the recursion
    // puts each child under its parent, so the whole node structure is mirrored.
    auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_baum);
    it->setText(0, k.text);
    it->setData(0, kKlasseRolle, k.info.kl_id);
    it->setData(0, kKonkurrenzRolle, k.info.kn_id);
    it->setData(0, kZustandRolle, k.zustand);
    it->setIcon(0, zustandsBild(k.zustand));
    for (const KlassenKnoten& c : k.kinder)
        knoten(it, c);
    return it;
}

void KonfigurationTab::baueKlassenBaum(const TNodeKlasseInfo& auswahl) {
    m_baum->clear();
    if (m_t_id > 0) {
        knoten(nullptr, KlassenBaum::aufbauen(m_db, m_t_id));
        m_baum->expandAll();
        if (auswahl.kl_id > 0) {
            // Every item is scanned and compared on both ids. If several match, the last one
            // becomes current. A class is found through kn_id 0.
            for (QTreeWidgetItemIterator it(m_baum); *it; ++it)
                if ((*it)->data(0, kKlasseRolle).toInt() == auswahl.kl_id &&
                    (*it)->data(0, kKonkurrenzRolle).toInt() == auswahl.kn_id)
                    m_baum->setCurrentItem(*it);
        }
    }
    // This is called even without a tournament, so every menu entry then ends up disabled.
    klassenMenuZustand();
}

std::optional<TNodeKlasseInfo> KonfigurationTab::gewaehlt() const {
    const QTreeWidgetItem* it = m_baum->currentItem();
    if (!it)
        return std::nullopt;
    // Both ids come from the item roles.
    return TNodeKlasseInfo{it->data(0, kKlasseRolle).toInt(), it->data(0, kKonkurrenzRolle).toInt()};
}

void KonfigurationTab::klassenMenuZustand() {
    const std::optional<TNodeKlasseInfo> k = gewaehlt();
    // nullptr is passed when no node is current.
    const KlassenMenuZustand z = KlassenBaum::menuZustand(m_db, k ? &*k : nullptr);
    const bool an[] = {z.neueKlasse,     z.aendernKlasse,     z.loeschenKlasse,
                       z.neueKonkurrenz, z.aendernKonkurrenz, z.loeschenKonkurrenz};
    for (int i = 0; i < 6; ++i)
        m_aktionen[i]->setEnabled(m_t_id > 0 && an[i]);
}

// tabs is true only after a competition is added or deleted. Class commands and competition edits
// pass false. baumNeu fires after every tree rebuild made here.
void KonfigurationTab::nachAenderung(const TNodeKlasseInfo& auswahl, bool tabs) {
    baueKlassenBaum(auswahl);
    if (m_hooks.baumNeu)
        m_hooks.baumNeu();
    if (tabs && m_hooks.tabsNeu)
        m_hooks.tabsNeu();
}

void KonfigurationTab::neueKlasse() {
    Klassen klassen(m_db, m_prompt);
    if (m_t_id <= 0 || !klassen.neuMoeglich())
        return;
    // The save lambda sets neu while exec() runs. It holds the new class id only when saving
    // succeeded, and that id selects the new node afterwards.
    int neu = 0;
    KlasseDialog dlg(
        KlasseDaten{}, klassen.vorgabeturniere(),
        [&](const KlasseDaten& d) {
            const auto id = klassen.neu(m_t_id, d);
            neu = id.value_or(0);
            return id.has_value();
        },
        m_prompt, this);
    if (dlg.exec() == QDialog::Accepted)
        nachAenderung({neu, 0}, false);
}

void KonfigurationTab::aendernKlasse() {
    const auto k = gewaehlt();
    Klassen klassen(m_db, m_prompt);
    // A missing node, a node without a class id or a class that cannot be read all end the command
    // without a dialog.
    const auto d = k && k->kl_id > 0 ? klassen.lesen(k->kl_id) : std::nullopt;
    if (!d)
        return;
    KlasseDialog dlg(
        *d, klassen.vorgabeturniere(), [&](const KlasseDaten& neu) { return klassen.aendern(k->kl_id, neu); },
        m_prompt, this);
    if (dlg.exec() == QDialog::Accepted)
        nachAenderung(*k, false);
}

void KonfigurationTab::loeschenKlasse() {
    const auto k = gewaehlt();
    // Only class nodes (kn_id 0) are deleted here. After success the tree is rebuilt with no node
    // selected.
    if (k && k->kl_id > 0 && k->kn_id == 0 && Klassen(m_db, m_prompt).loeschen(k->kl_id))
        nachAenderung({}, false);
}

void KonfigurationTab::neueKonkurrenz() {
    const auto k = gewaehlt();
    Konkurrenzen konkurrenzen(m_db, m_prompt);
    // Competition nodes carry their class id too, so a new competition goes into the class of
    // whichever node is current.
    if (!k || k->kl_id <= 0 || !konkurrenzen.neuMoeglich())
        return;
    int neu = 0;
    KonkurrenzDialog dlg(
        konkurrenzen.vorgabe(k->kl_id, m_clock.now()), konkurrenzen.typen(),
        [&](const KonkurrenzDaten& d) {
            const auto id = konkurrenzen.neu(k->kl_id, d);
            neu = id.value_or(0);
            return id.has_value();
        },
        m_prompt, this);
    if (dlg.exec() == QDialog::Accepted)
        nachAenderung({k->kl_id, neu}, true);
}

void KonfigurationTab::aendernKonkurrenz() {
    const auto k = gewaehlt();
    Konkurrenzen konkurrenzen(m_db, m_prompt);
    // A class node has kn_id 0, so the edit needs a competition node.
    const auto d = k && k->kn_id > 0 ? konkurrenzen.lesen(k->kn_id, m_clock.now()) : std::nullopt;
    if (!d)
        return;
    KonkurrenzDialog dlg(
        *d, konkurrenzen.typen(),
        [&](const KonkurrenzDaten& neu) { return konkurrenzen.aendern(k->kn_id, neu); }, m_prompt, this);
    if (dlg.exec() == QDialog::Accepted)
        nachAenderung(*k, false);
}

void KonfigurationTab::loeschenKonkurrenz() {
    const auto k = gewaehlt();
    // After the delete, the parent class node becomes current.
    if (k && k->kn_id > 0 && Konkurrenzen(m_db, m_prompt).loeschen(k->kn_id))
        nachAenderung({k->kl_id, 0}, true);
}

// Returns 0 for a missing model or an empty list. Otherwise the current row is clamped, so a
// current row of -1 with rows present gives the first row's key.
int KonfigurationTab::gewaehlterSchluessel(const QTableView* liste) {
    const ListenModell* modell = listenModell(liste);
    if (!modell || modell->rowCount() == 0)
        return 0;
    return modell->schluessel(qBound(0, aktuelleZeile(liste), modell->rowCount() - 1));
}

void KonfigurationTab::leseKriterien(int kr_id) {
    // The old row is read before the model is replaced, so zeileHalten can fall back to it.
    const int alt = aktuelleZeile(m_kriterien);
    std::vector<ListenModell::Zeile> zeilen;
    if (m_t_id > 0)
        for (const KriteriumZeile& k : Kriterien(m_db, m_prompt).liste(m_t_id))
            zeilen.push_back({k.kr_id, {k.kr_bez, QString::number(k.stufe)}, false});
    m_kriterienModell->setzen(std::move(zeilen));
    zeileHalten(m_kriterien, m_kriterienModell, kr_id, alt);
    // "Neu" needs a tournament, while change and delete need at least one row.
    m_krNeu->setEnabled(m_t_id > 0);
    m_krAendern->setEnabled(m_kriterienModell->rowCount() > 0);
    m_krLoeschen->setEnabled(m_kriterienModell->rowCount() > 0);
}

void KonfigurationTab::leseHallen(int th_id) {
    const int alt = aktuelleZeile(m_hallen);
    std::vector<ListenModell::Zeile> zeilen;
    if (m_t_id > 0)
        for (const TurnierhalleZeile& h : Turnierhallen(m_db, m_prompt).liste(m_t_id))
            zeilen.push_back({h.th_id, {h.sporthalle, h.weitereBez, h.aufbau}, false});
    m_hallenModell->setzen(std::move(zeilen));
    zeileHalten(m_hallen, m_hallenModell, th_id, alt);
    m_haNeu->setEnabled(m_t_id > 0);
    m_haLoeschen->setEnabled(m_hallenModell->rowCount() > 0);
}

void KonfigurationTab::neuesKriterium() {
    Kriterien kriterien(m_db, m_prompt);
    if (m_t_id <= 0 || !kriterien.neuMoeglich())
        return;
    int neu = 0;
    KriteriumDialog dlg(
        KriteriumDaten{}, kriterien.freieStufen(m_t_id),
        [&](const KriteriumDaten& d) {
            // An empty optional becomes 0, which the lambda reports as a failed save.
            neu = kriterien.neu(m_t_id, d).value_or(0);
            return neu > 0;
        },
        m_prompt, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The new criterion becomes current when it was saved. tabsNeu runs only after the list has
    // been re-read.
    leseKriterien(neu);
    if (m_hooks.tabsNeu)
        m_hooks.tabsNeu();
}

void KonfigurationTab::aendernKriterium() {
    const int kr_id = gewaehlterSchluessel(m_kriterien);
    Kriterien kriterien(m_db, m_prompt);
    // Both an empty list and a criterion that cannot be read end the command.
    const auto k = kr_id > 0 ? kriterien.lesen(kr_id) : std::nullopt;
    if (!k)
        return;
    KriteriumDialog dlg(
        {k->kr_bez, k->stufe}, kriterien.stufenZurAuswahl(kr_id),
        [&](const KriteriumDaten& d) { return kriterien.aendern(kr_id, d); }, m_prompt, this);
    if (dlg.exec() == QDialog::Accepted)
        leseKriterien(kr_id);
}

void KonfigurationTab::loeschenKriterium() {
    const int kr_id = gewaehlterSchluessel(m_kriterien);
    if (kr_id <= 0 || !Kriterien(m_db, m_prompt).loeschen(kr_id))
        return;
    // The deleted key is gone, so the selection falls back to the old row, clamped to the shorter
    // list.
    leseKriterien();
    if (m_hooks.tabsNeu)
        m_hooks.tabsNeu();
}

void KonfigurationTab::neueHalle() {
    Turnierhallen hallen(m_db, m_prompt);
    if (m_t_id <= 0 || !hallen.neuMoeglich())
        return;
    int neu = 0;
    TurnierhalleDialog dlg(
        hallen.aufbauten(),
        [&](int hab_id) {
            // The dialog hands over only the chosen hab_id. A result of 0 or below counts as a
            // failed save.
            neu = hallen.neu(m_t_id, hab_id).value_or(0);
            return neu > 0;
        },
        m_prompt, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    leseHallen(neu);
    if (m_hooks.tabsNeu)
        m_hooks.tabsNeu();
}

void KonfigurationTab::loeschenHalle() {
    const int th_id = gewaehlterSchluessel(m_hallen);
    if (th_id <= 0 || !Turnierhallen(m_db, m_prompt).loeschen(th_id))
        return;
    // The selection falls back to the old row, clamped to the shorter list.
    leseHallen();
    if (m_hooks.tabsNeu)
        m_hooks.tabsNeu();
}

void KonfigurationTab::neuLesen() {
    // The three selections are saved before zeigeTurnier rebuilds everything with no selection.
    // Each is then restored: the tree node by its two ids, and each list by key with a fallback to
    // its old row.
    const std::optional<TNodeKlasseInfo> auswahl = gewaehlt();
    const int kr_id = gewaehlterSchluessel(m_kriterien);
    const int th_id = gewaehlterSchluessel(m_hallen);
    zeigeTurnier(m_t_id);
    baueKlassenBaum(auswahl.value_or(TNodeKlasseInfo{}));
    leseKriterien(kr_id);
    leseHallen(th_id);
    // Both hooks fire, because a failed command may have left any part changed.
    if (m_hooks.baumNeu)
        m_hooks.baumNeu();
    if (m_hooks.tabsNeu)
        m_hooks.tabsNeu();
}

} // namespace ralivo
