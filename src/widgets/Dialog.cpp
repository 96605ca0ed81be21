/*
 * Gives the edit windows their shared behaviour. okAbbrechen() creates the two buttons and wires
 * them to accept() and reject(). accept() runs the subclass's speichern() through gespeichert(),
 * so an exception is reported instead of escaping the click. It closes only on true; otherwise it
 * focuses the first enabled, still empty required field in registration order. setVisible()
 * restores the kept geometry only when the window goes from hidden to shown, and done() stores it
 * while still visible, both under fensterName().
 */
#include "widgets/Dialog.h"

#include "widgets/Ansicht.h"
#include "widgets/Befehl.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ralivo {

namespace {
// Only line edits and combo boxes can be judged; any other widget counts as filled, so a required
// field of another type needs its own leer function. A combo box counts as empty with no current
// item or a text of only blanks.
bool textLeer(const QWidget* feld) {
    if (const auto* e = qobject_cast<const QLineEdit*>(feld))
        return e->text().trimmed().isEmpty();
    if (const auto* c = qobject_cast<const QComboBox*>(feld))
        return c->currentIndex() < 0 || c->currentText().trimmed().isEmpty();
    return false;
}
} // namespace

Dialog::Dialog(Prompt& prompt, QWidget* parent, const QString& fensterName)
    : QDialog(parent), m_prompt(prompt), m_fensterName(fensterName) {}

QString Dialog::fensterName() const {
    if (!m_fensterName.isEmpty())
        return m_fensterName;
    // The class of the window, known only once it is built.
    const QString klasse = QString::fromLatin1(metaObject()->className());
    // Strips the namespace: for "ralivo::AuswahlDialog" the last colon is found and mid returns
    // "AuswahlDialog". Without a colon, lastIndexOf gives -1 and mid(0) returns the whole name.
    return klasse.mid(klasse.lastIndexOf(QLatin1Char(':')) + 1);
}

QDialogButtonBox* Dialog::okAbbrechen() {
    // Owned by the window from the start, so that OK becomes its default button at once.
    auto* box = new QDialogButtonBox(this);
    m_ok = box->addButton(QDialogButtonBox::Ok);
    m_ok->setText(QStringLiteral("&OK"));
    m_ok->setObjectName(QStringLiteral("ok"));
    m_ok->setDefault(true);
    m_abbrechen = box->addButton(QDialogButtonBox::Cancel);
    m_abbrechen->setText(QStringLiteral("&Abbrechen"));
    m_abbrechen->setObjectName(QStringLiteral("abbrechen"));
    connect(box, &QDialogButtonBox::accepted, this, &Dialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &Dialog::reject);
    return box;
}

void Dialog::nebenKnopf(QPushButton* knopf) {
    knopf->setAutoDefault(false);
    knopf->setDefault(false);
}

void Dialog::tabReihenfolge(std::initializer_list<QWidget*> felder) {
    std::vector<QWidget*> reihe(felder);
    // The buttons exist only after okAbbrechen(); null ones are skipped so the fields are still
    // chained to each other.
    for (QWidget* k : {static_cast<QWidget*>(m_ok), static_cast<QWidget*>(m_abbrechen)})
        if (k)
            reihe.push_back(k);
    for (size_t i = 1; i < reihe.size(); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);
}

void Dialog::pflichtfeld(QWidget* feld, std::function<bool()> leer) {
    if (!leer)
        leer = [feld] { return textLeer(feld); };
    m_pflichtfelder.push_back({feld, std::move(leer)});
}

void Dialog::accept() {
    if (gespeichert(m_prompt, [this] { return speichern(); }))
        QDialog::accept();
    else
        ersteLueckeFokussieren();
}

void Dialog::ersteLueckeFokussieren() {
    for (const Pflichtfeld& p : m_pflichtfelder) {
        if (!p.feld->isEnabled() || !p.leer())
            continue;
        p.feld->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(p.feld))
            e->selectAll();
        return;
    }
}

void Dialog::setVisible(bool visible) {
    // Reacts only to a hidden-to-shown change, so a repeated show on a visible window neither
    // reloads the geometry nor resizes it.
    const bool zeigen = visible && !isVisible();
    if (zeigen)
        fensterWiederherstellen(this, fensterName());
    if (zeigen && m_ok)
        m_ok->setDefault(true);
    QDialog::setVisible(visible);
    if (!zeigen)
        return;
    // Two short fields would otherwise make a window too narrow to type a name into.
    constexpr int kMindestBreite = 380;
    if (width() < kMindestBreite)
        resize(kMindestBreite, height());
    rahmenAufBildschirm(this);
}

void Dialog::done(int r) {
    // Saved only while still visible, so a done() on an already hidden window leaves the stored
    // geometry untouched.
    if (isVisible())
        fensterSpeichern(this, fensterName());
    QDialog::done(r);
}

} // namespace ralivo
