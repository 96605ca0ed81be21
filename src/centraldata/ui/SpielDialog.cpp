/*
 * Edits one match of a playing system in one of two forms, chosen once in the constructor by
 * sy_typ. The ranking form has only two start positions. The knockout form lets each side (top and
 * bottom) be a start position or the winner or loser of another match of the same system, and adds
 * the bracket layout fields. neu and aendern reset the keys and m_ergebnis, fill the widgets and
 * run the dialog modally. speichern turns the widgets into a SpielEingabe, hands it to
 * SystemSpiele and stores the resulting key in m_ergebnis, which neu and aendern then report.
 */
#include "centraldata/ui/SpielDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// The validator is parented to the edit, so it is deleted with it. Because an empty field is still
// allowed while typing, zahl must cope with text that is not a number.
QLineEdit* zahlFeld(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setValidator(new QIntValidator(0, 99999, e));
    return e;
}

// Trims before parsing, so " 12 " gives 12. Empty or non-numeric text gives nullopt, never 0.
std::optional<int> zahl(const QLineEdit* e) {
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Inverse of zahl: nullopt clears the field instead of writing 0.
void setzen(QLineEdit* e, const std::optional<int>& v) {
    e->setText(v ? QString::number(*v) : QString());
}

} // namespace

// The object name passed to the base differs by form, so the ranking and knockout variants are
// named apart.
SpielDialog::SpielDialog(Db& db, Prompt& prompt, int sy_id, int sy_typ, QWidget* parent)
    : Dialog(prompt, parent,
             sy_typ == 2 ? QStringLiteral("SpielKODialog") : QStringLiteral("SpielRanglisteDialog")),
      m_spiele(db, prompt), m_ko(sy_typ == 2) {
    auto* layout = new QVBoxLayout(this);
    // Ranking form: art and spiel of both sides stay null, which is why zeigen and quelle test
    // s.art and s.spiel. It returns early, so every knockout-only widget (m_seite … m_platz) stays
    // nullptr, and neu, aendern and speichern may touch them only under m_ko.
    if (!m_ko) {
        setWindowTitle(QStringLiteral("Spiel Rangliste Neu/Ändern"));
        m_oben.position = zahlFeld(QStringLiteral("pos1"));
        m_unten.position = zahlFeld(QStringLiteral("pos2"));
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(new QLabel(QStringLiteral("Spieler A")));
        zeile->addWidget(m_oben.position);
        zeile->addWidget(new QLabel(QStringLiteral(":")));
        zeile->addWidget(m_unten.position);
        zeile->addWidget(new QLabel(QStringLiteral("Spieler B")));
        layout->addLayout(zeile);
        layout->addWidget(okAbbrechen());
        pflichtfeld(m_oben.position);
        pflichtfeld(m_unten.position);
        tabReihenfolge({m_oben.position, m_unten.position});
        return;
    }
    setWindowTitle(QStringLiteral("Spiel KO-System Neu/Ändern"));
    // Side numbers 1 and 2 become the suffixes of the widget names (gv1, pos1, spiel1, …).
    m_oben = seite(1);
    m_unten = seite(2);
    // Both combos list the same matches of system sy_id. Text and item data are both sp_id, so
    // zeigen can find an entry with findData and quelle can read the key back with currentData.
    for (const SpielZeile& s : m_spiele.systemListe(sy_id)) {
        m_oben.spiel->addItem(QString::number(s.sp_id), s.sp_id);
        m_unten.spiel->addItem(QString::number(s.sp_id), s.sp_id);
    }
    auto* seiten = new QGridLayout;
    // One grid row per side: row 0 for the top player, row 1 for the bottom player.
    const std::pair<const char*, Seite*> beide[] = {{"Spieler oben", &m_oben}, {"Spieler unten", &m_unten}};
    int zeile = 0;
    for (const auto& [titel, s] : beide) {
        seiten->addWidget(new QLabel(QString::fromUtf8(titel)), zeile, 0);
        seiten->addWidget(new QLabel(QStringLiteral("aus Spiel")), zeile, 1);
        seiten->addWidget(s->art, zeile, 2);
        seiten->addWidget(s->position, zeile, 3);
        seiten->addWidget(s->spiel, zeile, 4);
        ++zeile;
    }
    layout->addLayout(seiten);

    m_seite = zahlFeld(QStringLiteral("seite"));
    m_format = new QComboBox;
    m_format->setObjectName(QStringLiteral("hq"));
    m_format->addItems({QStringLiteral("hoch"), QStringLiteral("quer")});
    m_zeile = zahlFeld(QStringLiteral("zeile"));
    m_spalte = zahlFeld(QStringLiteral("spalte"));
    m_laenge = zahlFeld(QStringLiteral("laenge"));
    m_bisSeite = zahlFeld(QStringLiteral("bis_seite"));
    m_rand = new QComboBox;
    m_rand->setObjectName(QStringLiteral("rand"));
    m_rand->addItems({QStringLiteral("links"), QStringLiteral("rechts")});
    m_sieger = new QCheckBox(QStringLiteral("Sieger"));
    m_sieger->setObjectName(QStringLiteral("sieger"));
    m_platz = zahlFeld(QStringLiteral("platz"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Seite:"), m_seite);
    form->addRow(QStringLiteral("Format:"), m_format);
    form->addRow(QStringLiteral("Zeile"), m_zeile);
    form->addRow(QStringLiteral("Spalte"), m_spalte);
    form->addRow(QStringLiteral("Länge"), m_laenge);
    form->addRow(QStringLiteral("Bis Seite:"), m_bisSeite);
    form->addRow(QStringLiteral("Rand"), m_rand);
    form->addRow(QString(), m_sieger);
    auto* platz = new QHBoxLayout;
    platz->addWidget(m_platz);
    platz->addWidget(new QLabel(QStringLiteral("(Standard=0)")));
    form->addRow(QStringLiteral("Verlierer Spiel Platz:"), platz);
    layout->addLayout(form);
    layout->addWidget(okAbbrechen());

    // Only the number fields are marked as required. The combos and the check box always hold a
    // value.
    pflichtfeld(m_seite);
    pflichtfeld(m_zeile);
    pflichtfeld(m_spalte);
    pflichtfeld(m_laenge);
    pflichtfeld(m_bisSeite);
    pflichtfeld(m_platz);
    tabReihenfolge({m_oben.art, m_oben.position, m_oben.spiel, m_unten.art, m_unten.position, m_unten.spiel,
                    m_seite, m_format, m_zeile, m_spalte, m_laenge, m_bisSeite, m_rand, m_sieger, m_platz});
}

// The art index doubles as the gv code: 0 start position, 1 winner, 2 loser. The lambda copies s,
// which holds only widget pointers. The direct call to artGewaehlt makes the initial enabling
// match index 0.
SpielDialog::Seite SpielDialog::seite(int nr) {
    Seite s;
    s.art = new QComboBox;
    s.art->setObjectName(QStringLiteral("gv%1").arg(nr));
    s.art->addItems(
        {QStringLiteral("Startposition"), QStringLiteral("Gewinner"), QStringLiteral("Verlierer")});
    s.position = zahlFeld(QStringLiteral("pos%1").arg(nr));
    s.spiel = new QComboBox;
    s.spiel->setObjectName(QStringLiteral("spiel%1").arg(nr));
    connect(s.art, &QComboBox::currentIndexChanged, this, [this, s] { artGewaehlt(s); });
    artGewaehlt(s);
    return s;
}

// Exactly one input is active per side: the position field for a start position, otherwise the
// match combo.
void SpielDialog::artGewaehlt(const Seite& s) {
    const bool start = s.art->currentIndex() == 0;
    s.position->setEnabled(start);
    s.spiel->setEnabled(!start);
}

// The art combo gets gv only for 1 or 2; any other value shows as start position. For gv 0 the
// position text is filled. Otherwise, if there is a match combo and a value, findData selects that
// match. A key missing from the list gives index -1 and leaves the combo empty.
void SpielDialog::zeigen(const Seite& s, const SpielQuelle& q) {
    if (s.art)
        s.art->setCurrentIndex(q.gv == 1 || q.gv == 2 ? q.gv : 0);
    if (q.gv == 0)
        setzen(s.position, q.wert);
    else if (s.spiel && q.wert)
        s.spiel->setCurrentIndex(s.spiel->findData(*q.wert));
}

// The ranking form has no art combo, so gv is 0. For a start position the first value is 0 when
// the text is empty or a number, and -1 otherwise. For example "" gives {0, nullopt, ""}, "7"
// gives {0, 7, "7"}, and text that does not parse gives {-1, nullopt, text}.
SpielQuelle SpielDialog::quelle(const Seite& s) const {
    const int gv = s.art ? s.art->currentIndex() : 0;
    if (gv == 0) {
        const QString text = s.position->text().trimmed();
        const std::optional<int> wert = zahl(s.position);
        return {text.isEmpty() || wert ? 0 : -1, wert, text};
    }
    // A winner or loser side with no match selected (for instance an empty list) carries no value.
    if (s.spiel->currentIndex() < 0)
        return {gv, std::nullopt, {}};
    return {gv, s.spiel->currentData().toInt(), {}};
}

// m_sp_id 0 tells speichern to create rather than change.
std::optional<int> SpielDialog::neu(int rd_id) {
    m_rd_id = rd_id;
    m_sp_id = 0;
    m_ergebnis.reset();
    if (m_ko) {
        // A new knockout match starts portrait, right edge, no winner line, place 0.
        m_format->setCurrentIndex(0);
        // Index 1 is "rechts", and index 0 of m_format is "hoch".
        m_rand->setCurrentIndex(1);
        m_sieger->setChecked(false);
        m_platz->setText(QStringLiteral("0"));
    }
    exec();
    return m_ergebnis;
}

// The stored row is converted by SystemSpiele::eingabe into the same SpielEingabe form that
// speichern produces. The layout fields exist only in the knockout form.
bool SpielDialog::aendern(const SpielZeile& s) {
    m_rd_id = s.rd_id;
    m_sp_id = s.sp_id;
    m_ergebnis.reset();
    const SpielEingabe e = SystemSpiele::eingabe(s);
    zeigen(m_oben, e.oben);
    zeigen(m_unten, e.unten);
    if (m_ko) {
        setzen(m_seite, e.seite);
        setzen(m_zeile, e.zeile);
        setzen(m_spalte, e.spalte);
        setzen(m_laenge, e.laenge);
        setzen(m_bisSeite, e.bisSeite);
        setzen(m_platz, e.platz);
        // hq and rand are stored as the combo indices: hq 0 hoch, 1 quer; rand 0 links, 1 rechts.
        m_format->setCurrentIndex(e.hq);
        m_rand->setCurrentIndex(e.rand);
        m_sieger->setChecked(e.sieger == 1);
    }
    exec();
    return m_ergebnis.has_value();
}

// In the ranking form the layout members keep their SpielEingabe defaults. A new match takes the
// key returned by SystemSpiele::neu. A change reuses m_sp_id only when aendern reports success, so
// false means nothing was saved.
bool SpielDialog::speichern() {
    SpielEingabe e;
    e.oben = quelle(m_oben);
    e.unten = quelle(m_unten);
    if (m_ko) {
        e.seite = zahl(m_seite);
        e.zeile = zahl(m_zeile);
        e.spalte = zahl(m_spalte);
        e.laenge = zahl(m_laenge);
        e.bisSeite = zahl(m_bisSeite);
        e.platz = zahl(m_platz);
        e.hq = m_format->currentIndex();
        e.rand = m_rand->currentIndex();
        e.sieger = m_sieger->isChecked() ? 1 : 0;
    }
    if (m_sp_id == 0)
        m_ergebnis = m_spiele.neu(m_rd_id, e);
    else if (m_spiele.aendern(m_sp_id, e))
        m_ergebnis = m_sp_id;
    return m_ergebnis.has_value();
}

} // namespace ralivo
