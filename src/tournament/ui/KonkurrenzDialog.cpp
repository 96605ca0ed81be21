/*
 * Edits one competition. The constructor fills every field from a KonkurrenzDaten and the list of
 * competition types, daten() reads the fields back into a new KonkurrenzDaten, and the overridden
 * speichern hands that to the callback given at construction and returns the callback's answer.
 * Helpers in the anonymous namespace build named line edits, date pickers in the German locale and
 * TTR fields limited to 0..9999. Each "Kein Kriterium" box enables or disables its pair of range
 * fields.
 */
#include "tournament/ui/KonkurrenzDialog.h"

#include "widgets/Feldpruefung.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ralivo {

namespace {
// The German locale is shared by every date picker, for its calendar and for the long display
// format.
const QLocale kDeutsch(QLocale::German, QLocale::Germany);

// setMaxLength also truncates the initial text, so a stored value longer than laenge shows cut
// short.
QLineEdit* feld(const QString& name, const QString& text, int laenge) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    e->setMaxLength(laenge);
    return e;
}

// lang selects the locale's long date format for the play date. The cut-off dates use the short
// "dd.MM.yyyy".
QDateEdit* datumFeld(const QString& name, const QDate& datum, bool lang) {
    auto* e = new QDateEdit(datum);
    e->setObjectName(name);
    e->setLocale(kDeutsch);
    e->setCalendarPopup(true);
    e->setDisplayFormat(lang ? kDeutsch.dateFormat(QLocale::LongFormat) : QStringLiteral("dd.MM.yyyy"));
    return e;
}

// The validator is parented to the given widget, so it is deleted with it. It still accepts an
// empty field, which daten() turns into 0.
QLineEdit* ttrFeld(const QString& name, int wert, QWidget* parent) {
    QLineEdit* e = feld(name, QString::number(wert), 4);
    e->setValidator(new QIntValidator(0, 9999, parent));
    return e;
}
} // namespace

KonkurrenzDialog::KonkurrenzDialog(const KonkurrenzDaten& d, const std::vector<KonkurrenzTyp>& typen,
                                   Speichern speichern, Prompt& prompt, QWidget* parent)
    : Dialog(prompt, parent), m_speichern(std::move(speichern)) {
    setWindowTitle(QStringLiteral("Turnierkonkurrenz Neu/Ändern"));
    m_bez = feld(QStringLiteral("kn_bez"), d.kn_bez, 80);
    m_abkz = feld(QStringLiteral("kn_abkz"), d.kn_abkz, 10);
    m_stg = feld(QStringLiteral("stg"), d.stg, 8);
    betragFeld(m_stg);
    m_typ = new QComboBox;
    m_typ->setObjectName(QStringLiteral("typ"));
    for (const KonkurrenzTyp& t : typen)
        m_typ->addItem(t.konku, t.knz_id);
    // When d.typ is not among typen, findData gives -1 and no type is selected. daten() then
    // reports type 0.
    m_typ->setCurrentIndex(m_typ->findData(d.typ));
    m_datum = datumFeld(QStringLiteral("datum"), d.datum, true);
    m_zeit = new QTimeEdit(d.zeit);
    m_zeit->setObjectName(QStringLiteral("zeit"));
    m_zeit->setDisplayFormat(QStringLiteral("HH:mm"));
    auto* spielzeit = new QHBoxLayout;
    spielzeit->addWidget(m_datum, 1);
    spielzeit->addWidget(m_zeit);
    m_ageGroup = feld(QStringLiteral("cl_agegroup"), d.cl_agegroup, 30);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bezeichnung"), m_bez);
    form->addRow(QStringLiteral("Abkürzung"), m_abkz);
    form->addRow(QStringLiteral("Startgeld"), m_stg);
    form->addRow(QStringLiteral("Konkurrenztyp"), m_typ);
    form->addRow(QStringLiteral("Spielzeit der Konkurrenz"), spielzeit);
    form->addRow(QStringLiteral("AGE-GROUP CLICK-TT"), m_ageGroup);

    // Conditions a registration is checked against.
    auto* kriterien = new QGroupBox(QStringLiteral("Kriterien zur Anmeldung"));
    auto* kl = new QHBoxLayout(kriterien);

    auto* geschlecht = new QGroupBox(QStringLiteral("Geschlecht"));
    auto* gl = new QVBoxLayout(geschlecht);
    m_geschlecht = new QButtonGroup(this);
    // The button ids 0, 1 and 2 follow this order and are stored as the geschlecht value.
    const char* const namen[] = {"egal", "männlich", "weiblich"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(namen[i]));
        r->setObjectName(QStringLiteral("geschlecht%1").arg(i));
        m_geschlecht->addButton(r, i);
        gl->addWidget(r);
    }
    // Out-of-range values are clamped before choosing a button. For example, 5 selects "weiblich"
    // (2) and -1 selects "egal" (0).
    if (QAbstractButton* b = m_geschlecht->button(qBound(0, d.geschlecht, 2)))
        b->setChecked(true);
    kl->addWidget(geschlecht);

    auto* stichtag = new QGroupBox(QStringLiteral("Stichtag"));
    auto* sl = new QFormLayout(stichtag);
    m_bStichtag = datumFeld(QStringLiteral("b_stichtag"), d.b_stichtag, false);
    m_eStichtag = datumFeld(QStringLiteral("e_stichtag"), d.e_stichtag, false);
    m_keinStichtag = new QCheckBox(QStringLiteral("Kein Kriterium"));
    m_keinStichtag->setObjectName(QStringLiteral("keinStichtag"));
    sl->addRow(QStringLiteral("Beginn Stichtag"), m_bStichtag);
    sl->addRow(QStringLiteral("Ende Stichtag"), m_eStichtag);
    sl->addRow(m_keinStichtag);
    kl->addWidget(stichtag);

    auto* ttr = new QGroupBox(QStringLiteral("TTR-Wert"));
    auto* tl = new QFormLayout(ttr);
    m_bTtr = ttrFeld(QStringLiteral("b_ttr"), d.b_ttr, this);
    m_eTtr = ttrFeld(QStringLiteral("e_ttr"), d.e_ttr, this);
    m_keinTtr = new QCheckBox(QStringLiteral("Kein Kriterium"));
    m_keinTtr->setObjectName(QStringLiteral("keinTtr"));
    tl->addRow(QStringLiteral("Beginn TTR-Wert"), m_bTtr);
    tl->addRow(QStringLiteral("Ende TTR-Wert"), m_eTtr);
    tl->addRow(m_keinTtr);
    kl->addWidget(ttr);

    connect(m_keinStichtag, &QCheckBox::toggled, this, [this](bool kein) {
        m_bStichtag->setEnabled(!kein);
        m_eStichtag->setEnabled(!kein);
    });
    connect(m_keinTtr, &QCheckBox::toggled, this, [this](bool kein) {
        m_bTtr->setEnabled(!kein);
        m_eTtr->setEnabled(!kein);
    });
    // toggled fires only on a change. Setting the opposite state first makes the second call
    // always emit, so the pickers' enabled state matches the flag. For example, with keinStichtag
    // false the pickers are first disabled, then enabled.
    m_keinStichtag->setChecked(!d.keinStichtag); // toggle once so the pickers follow
    m_keinStichtag->setChecked(d.keinStichtag);
    m_keinTtr->setChecked(!d.keinTtr);
    m_keinTtr->setChecked(d.keinTtr);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(kriterien);
    layout->addWidget(okAbbrechen());
    for (QWidget* f : std::initializer_list<QWidget*>{m_bez, m_abkz, m_stg, m_typ})
        pflichtfeld(f);
    tabReihenfolge({m_bez, m_abkz, m_stg, m_typ, m_datum, m_zeit, m_ageGroup, m_geschlecht->button(0),
                    m_geschlecht->button(1), m_geschlecht->button(2), m_bStichtag, m_eStichtag,
                    m_keinStichtag, m_bTtr, m_eTtr, m_keinTtr});
}

KonkurrenzDaten KonkurrenzDialog::daten() const {
    KonkurrenzDaten d;
    d.kn_bez = m_bez->text();
    d.kn_abkz = m_abkz->text();
    d.stg = m_stg->text();
    // With no type selected, currentIndex is -1 and the type is 0 instead of an invalid data
    // lookup.
    d.typ = m_typ->currentIndex() >= 0 ? m_typ->currentData().toInt() : 0;
    d.datum = m_datum->date();
    d.zeit = m_zeit->time();
    d.cl_agegroup = m_ageGroup->text();
    // checkedId is -1 when no button is checked; that case is stored as 0 ("egal").
    d.geschlecht = qMax(0, m_geschlecht->checkedId());
    d.keinStichtag = m_keinStichtag->isChecked();
    // The dates are read even while disabled. The keinStichtag flag travels alongside them.
    d.b_stichtag = m_bStichtag->date();
    d.e_stichtag = m_eStichtag->date();
    d.keinTtr = m_keinTtr->isChecked();
    // A blank field counts as 0.
    d.b_ttr = m_bTtr->text().trimmed().toInt();
    d.e_ttr = m_eTtr->text().trimmed().toInt();
    return d;
}

// The callback decides success; this dialog adds no checks of its own.
bool KonkurrenzDialog::speichern() {
    return m_speichern(daten());
}

} // namespace ralivo
