/*
 * Edits the options of one draw. The constructor builds three groups of check boxes whose checked
 * states form bit sets, combo boxes whose item data is the stored value, and two list widgets of
 * ids edited through ZweiListenDialog, then loads the stored values with zeigen. knoepfeSetzen
 * enables each list's edit button only when the mode chosen in its combo allows a list. speichern
 * gathers the controls into OptionAenderung's werte slots by fixed index, empties lists the
 * current modes do not use, and passes everything to AuslosungOptionen::speichern. bearbeiten
 * reports whether that save succeeded.
 */
#include "draw/ui/AuslosungOptionenDialog.h"

#include "widgets/Befehl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ralivo {

namespace {

// Each pair becomes one item, with its int as item data and its text as the label.
QComboBox* auswahl(const QString& name, const std::vector<std::pair<int, QString>>& eintraege) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    for (const auto& [wert, text] : eintraege)
        c->addItem(text, wert);
    return c;
}

// Numbers serve as their own labels: {1, 2} gives (1,"1") and (2,"2").
std::vector<std::pair<int, QString>> zahlen(const std::vector<int>& werte) {
    std::vector<std::pair<int, QString>> out;
    for (int w : werte)
        out.emplace_back(w, QString::number(w));
    return out;
}

// Labels are numbered by position from 0: {"hoch","quer"} gives (0,"hoch") and (1,"quer"), so the
// stored value is the index.
std::vector<std::pair<int, QString>> texte(std::initializer_list<const char*> t) {
    std::vector<std::pair<int, QString>> out;
    for (const char* x : t)
        out.emplace_back(static_cast<int>(out.size()), QString::fromUtf8(x));
    return out;
}

// Check boxes of a bit set, objectName + bit number.
QGroupBox* bits(const QString& titel, const QString& name, std::initializer_list<const char*> texte,
                std::vector<QCheckBox*>& haken, int spalten) {
    auto* box = new QGroupBox(titel);
    auto* g = new QGridLayout(box);
    for (const char* t : texte) {
        // haken starts empty for each group, so the bit number is the position: with 2 columns the
        // third text is bit 2 at row 1, column 0.
        const int i = static_cast<int>(haken.size());
        auto* c = new QCheckBox(QString::fromUtf8(t));
        c->setObjectName(name + QString::number(i));
        g->addWidget(c, i / spalten, i % spalten);
        haken.push_back(c);
    }
    return box;
}

// Sets bit i for each checked box: boxes 0 and 2 checked give 1|4 = 5.
int bitWert(const std::vector<QCheckBox*>& haken) {
    int v = 0;
    for (size_t i = 0; i < haken.size(); ++i)
        if (haken[i]->isChecked())
            v |= 1 << i;
    return v;
}

// The inverse of bitWert: 5 checks boxes 0 and 2; bits above the box count are ignored.
void bitsZeigen(const std::vector<QCheckBox*>& haken, int wert) {
    for (size_t i = 0; i < haken.size(); ++i)
        haken[i]->setChecked((wert >> i) & 1);
}

// A value missing from the items gives index -1 and leaves the combo empty.
void waehlen(QComboBox* c, int wert) {
    c->setCurrentIndex(c->findData(wert));
}

std::optional<int> gewaehlt(const QComboBox* c) {
    // A disabled or empty combo gives nullopt, so a locked gse is passed on as no value.
    if (!c->isEnabled() || c->currentIndex() < 0)
        return std::nullopt;
    return c->currentData().toInt();
}

// Reads back each item's key from Qt::UserRole and its text from the label.
std::vector<ZweiListenDialog::Eintrag> eintraege(const QListWidget* l) {
    std::vector<ZweiListenDialog::Eintrag> out;
    for (int i = 0; i < l->count(); ++i)
        out.push_back({l->item(i)->data(Qt::UserRole).toInt(), l->item(i)->text()});
    return out;
}

// Each item is created with the list as parent, which adds it to the list and gives the list
// ownership.
void fuellen(QListWidget* l, const std::vector<ZweiListenDialog::Eintrag>& e) {
    l->clear();
    for (const auto& x : e)
        (new QListWidgetItem(x.text, l))->setData(Qt::UserRole, x.schluessel);
}

std::vector<int> schluessel(const QListWidget* l) {
    std::vector<int> out;
    for (const auto& e : eintraege(l))
        out.push_back(e.schluessel);
    return out;
}

// An id that is no longer offered is shown as its number.
QString textVon(const std::vector<std::pair<int, QString>>& angebot, int id) {
    for (const auto& [k, t] : angebot)
        if (k == id)
            return t;
    return QString::number(id);
}

} // namespace

AuslosungOptionenDialog::AuslosungOptionenDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent)
    : Dialog(prompt, parent), m_optionen(db, prompt), m_al_id(al_id) {
    setWindowTitle(QStringLiteral("Spielbetrieb - Auslosung Optionen"));

    QGroupBox* turnier =
        bits(QStringLiteral("Turnier"), QStringLiteral("turopt"),
             {"Verein", "Gebiet", "Startnummer", "Zeitplandaten", "Satzergebnisse",
              "Doppel/Mixed nicht nebeneinander", "Datum/Uhrzeit bei Spielansetzung berücksichtigen",
              "Spiel Aufruf (Sprache) setzen",
              "Priorität Auslo. bei Spieler in meh. Klassen beachten (Turniersteuerung)"},
             m_turopt, 2);
    QGroupBox* sieger = bits(QStringLiteral("Siegerlisten / Tabellen"), QStringLiteral("sglopt"),
                             {"Verein", "Gebiet", "Startnummer", "Bälle berücksichtigen",
                              "Aufgegebene Spieler", "Teilnehmer Anzahl"},
                             m_sglopt, 2);
    QGroupBox* zettel = bits(QStringLiteral("Schiedsrichterzettel"), QStringLiteral("srzopt"),
                             {"Verein", "Gebiet", "Startnummer"}, m_srzopt, 3);

    m_kohoehe = auswahl(QStringLiteral("kohoehe"), zahlen(AuslosungOptionen::kohoeheWerte()));
    // The widths offered are 1 to 10.
    std::vector<int> breiten(10);
    for (int i = 0; i < 10; ++i)
        breiten[static_cast<size_t>(i)] = i + 1;
    m_kobr = auswahl(QStringLiteral("kobr"), zahlen(breiten));
    m_kosicht = auswahl(QStringLiteral("kosicht"), texte({"hoch", "quer"}));
    auto* ko = new QGroupBox(QStringLiteral("KO-Feld"));
    auto* koForm = new QFormLayout(ko);
    koForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    koForm->addRow(QStringLiteral("Spielfelder Anzahl:"), m_kohoehe);
    koForm->addRow(QStringLiteral("Spielfeld Breite:"), m_kobr);
    koForm->addRow(QStringLiteral("Ausrichtung:"), m_kosicht);

    m_sglep = auswahl(QStringLiteral("sglep"), zahlen(AuslosungOptionen::siegerlisteWerte()));
    m_sgldp = auswahl(QStringLiteral("sgldp"), zahlen(AuslosungOptionen::siegerlisteWerte()));
    auto* siegerForm = new QFormLayout;
    siegerForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    siegerForm->addRow(QStringLiteral("Einzel bis Platz:"), m_sglep);
    siegerForm->addRow(QStringLiteral("Doppel bis Platz:"), m_sgldp);
    // The six boxes in two columns fill rows 0–2, so the form goes into row 3 across both columns.
    qobject_cast<QGridLayout*>(sieger->layout())->addLayout(siegerForm, 3, 0, 1, 2);

    m_srzdr =
        auswahl(QStringLiteral("srzdr"), texte({"DIN A4 4 Zettel A6", "DIN A4 2 Zettel A5", "DIN A5 1 Zettel",
                                                "DIN A5(quer) 2 Zettel A6", "DIN A6 1 Zettel"}));
    auto* zettelForm = new QFormLayout;
    zettelForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    zettelForm->addRow(QStringLiteral("Format:"), m_srzdr);
    // The three boxes in three columns fill row 0, so the form goes into row 1 across all three
    // columns.
    qobject_cast<QGridLayout*>(zettel->layout())->addLayout(zettelForm, 1, 0, 1, 3);

    m_tiopt = auswahl(QStringLiteral("tiopt"), texte({"Alle", "Bestimmte", "Verteilung prozentual"}));
    m_tische = new QListWidget;
    m_tische->setObjectName(QStringLiteral("tische"));
    m_tischeBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"));
    m_tischeBearbeiten->setObjectName(QStringLiteral("tischeBearbeiten"));
    nebenKnopf(m_tischeBearbeiten);
    auto* tische = new QGroupBox(QStringLiteral("Benutzung Tische"));
    auto* tischeLayout = new QVBoxLayout(tische);
    tischeLayout->addWidget(m_tiopt);
    tischeLayout->addWidget(m_tische, 1);
    tischeLayout->addWidget(m_tischeBearbeiten, 0, Qt::AlignRight);

    m_sropt = auswahl(QStringLiteral("sropt"),
                      texte({"Alle", "Keine", "Alle+Keine", "Feste", "Feste+Keine", "SR nach Spielklassen"}));
    m_konkurrenzen = new QListWidget;
    m_konkurrenzen->setObjectName(QStringLiteral("srKonkurrenzen"));
    m_konkurrenzenBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"));
    m_konkurrenzenBearbeiten->setObjectName(QStringLiteral("srBearbeiten"));
    nebenKnopf(m_konkurrenzenBearbeiten);
    auto* sr = new QGroupBox(QStringLiteral("Benutzung Schiedsrichter"));
    auto* srLayout = new QVBoxLayout(sr);
    srLayout->addWidget(m_sropt);
    srLayout->addWidget(m_konkurrenzen, 1);
    srLayout->addWidget(m_konkurrenzenBearbeiten, 0, Qt::AlignRight);

    m_gse = auswahl(QStringLiteral("gse"), zahlen({1, 2, 3, 4}));
    auto* gseForm = new QFormLayout;
    gseForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    gseForm->addRow(QStringLiteral("Gewinnsätze:"), m_gse);

    auto* links = new QVBoxLayout;
    links->addWidget(turnier);
    links->addWidget(sieger);
    links->addWidget(zettel);
    links->addLayout(gseForm);
    links->addStretch();
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(ko);
    rechts->addWidget(tische, 1);
    rechts->addWidget(sr, 1);
    auto* mitte = new QHBoxLayout;
    mitte->addLayout(links, 3);
    mitte->addLayout(rechts, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mitte, 1);
    layout->addWidget(okAbbrechen());
    // tiopt and sropt are not in this required list.
    for (QComboBox* c : {m_kohoehe, m_kobr, m_kosicht, m_sglep, m_sgldp, m_gse, m_srzdr})
        pflichtfeld(c);

    // A change of either mode re-checks whether its edit button may be used.
    connect(m_tiopt, &QComboBox::currentIndexChanged, this, [this] { knoepfeSetzen(); });
    connect(m_sropt, &QComboBox::currentIndexChanged, this, [this] { knoepfeSetzen(); });
    connect(m_tischeBearbeiten, &QPushButton::clicked, this,
            alsBefehl(m_prompt, [this] { tischeBearbeiten(); }));
    connect(m_konkurrenzenBearbeiten, &QPushButton::clicked, this,
            alsBefehl(m_prompt, [this] { konkurrenzenBearbeiten(); }));

    // Without stored options the controls keep what they were built with.
    if (const std::optional<OptionWerte> o = m_optionen.lesen(al_id))
        zeigen(*o);
    // When locked, gse is disabled and gewaehlt then returns nullopt for its slot.
    m_gse->setEnabled(!m_optionen.gseGesperrt(al_id));
    // Runs after zeigen, so the buttons match the modes just loaded.
    knoepfeSetzen();
}

void AuslosungOptionenDialog::zeigen(const OptionWerte& o) {
    bitsZeigen(m_turopt, o.turopt);
    bitsZeigen(m_sglopt, o.sglopt);
    bitsZeigen(m_srzopt, o.srzopt);
    waehlen(m_kohoehe, o.kohoehe);
    waehlen(m_kobr, o.kobr);
    waehlen(m_kosicht, o.kosicht);
    waehlen(m_tiopt, o.tiopt);
    waehlen(m_sropt, o.sropt);
    waehlen(m_sglep, o.sglep);
    waehlen(m_sgldp, o.sgldp);
    waehlen(m_srzdr, o.srzdr);
    waehlen(m_gse, o.gse);
    // The offers are read only to label the stored ids.
    const auto tischAngebot = m_optionen.tischAuswahl(m_al_id);
    const auto knAngebot = m_optionen.konkurrenzAuswahl(m_al_id);
    std::vector<Eintrag> t, k;
    // The lists keep the stored order of the ids.
    for (int id : o.tische)
        t.push_back({id, textVon(tischAngebot, id)});
    for (int id : o.srKonkurrenzen)
        k.push_back({id, textVon(knAngebot, id)});
    fuellen(m_tische, t);
    fuellen(m_konkurrenzen, k);
}

void AuslosungOptionenDialog::knoepfeSetzen() {
    // An empty combo has no data, and its toInt gives 0.
    m_tischeBearbeiten->setEnabled(AuslosungOptionen::tischeWaehlbar(m_tiopt->currentData().toInt()));
    m_konkurrenzenBearbeiten->setEnabled(
        AuslosungOptionen::srKonkurrenzenWaehlbar(m_sropt->currentData().toInt()));
}

bool AuslosungOptionenDialog::bearbeiten() {
    // Reset before exec, so the result reflects only this run.
    m_gespeichert = false;
    exec();
    return m_gespeichert;
}

void AuslosungOptionenDialog::auswaehlen(const QString& titel, const QString& quelle, const QString& ziel,
                                         const std::vector<std::pair<int, QString>>& angebot,
                                         QListWidget* liste) {
    // The offer minus the entries already chosen becomes the source side, so no entry shows on
    // both sides.
    const std::vector<Eintrag> gewaehlt = eintraege(liste);
    std::vector<Eintrag> frei;
    for (const auto& [id, text] : angebot)
        if (std::none_of(gewaehlt.begin(), gewaehlt.end(),
                         [id = id](const Eintrag& e) { return e.schluessel == id; }))
            frei.push_back({id, text});
    ZweiListenDialog d(m_prompt, titel, quelle, ziel, this);
    d.setzen(frei, gewaehlt);
    // Cancel leaves the list as it was.
    if (d.exec() == QDialog::Accepted)
        fuellen(liste, d.ziel());
}

void AuslosungOptionenDialog::tischeBearbeiten() {
    auswaehlen(QStringLiteral("Optionen  - Tische "), QStringLiteral("Tische Sporthallen"),
               QStringLiteral("Ausgewählte Tische"), m_optionen.tischAuswahl(m_al_id), m_tische);
}

void AuslosungOptionenDialog::konkurrenzenBearbeiten() {
    auswaehlen(QStringLiteral("Optionen Schiedsrichter Konkurrenzen"), QStringLiteral("Konkurrenzen"),
               QStringLiteral("Ausgewählte Konkurrenzen"), m_optionen.konkurrenzAuswahl(m_al_id),
               m_konkurrenzen);
}

bool AuslosungOptionenDialog::speichern() {
    OptionAenderung a;
    // Position i in this vector is slot i of a.werte; the nullptr entries mark slots 0, 6 and 9,
    // which take the bit sets below.
    const std::vector<QComboBox*> spalten = {nullptr, m_tiopt, m_sropt, m_kohoehe, m_kobr,  m_kosicht,
                                             nullptr, m_sglep, m_sgldp, nullptr,   m_srzdr, m_gse};
    // Each combo slot gets gewaehlt's value, which may be nullopt.
    for (size_t i = 0; i < spalten.size(); ++i)
        if (spalten[i])
            a.werte[i] = gewaehlt(spalten[i]);
    a.werte[0] = bitWert(m_turopt);
    a.werte[6] = bitWert(m_sglopt);
    a.werte[9] = bitWert(m_srzopt);
    // A list the choice no longer keeps is emptied, as the stored one will be.
    a.tische = AuslosungOptionen::tischeWaehlbar(m_tiopt->currentData().toInt()) ? schluessel(m_tische)
                                                                                 : std::vector<int>{};
    a.srKonkurrenzen = AuslosungOptionen::srKonkurrenzenWaehlbar(m_sropt->currentData().toInt())
                           ? schluessel(m_konkurrenzen)
                           : std::vector<int>{};
    // The result is kept for bearbeiten as well as returned to the Dialog base.
    m_gespeichert = m_optionen.speichern(m_al_id, a);
    return m_gespeichert;
}

} // namespace ralivo
