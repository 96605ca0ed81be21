/*
 * Settles the start fees of one club in a tournament. laden reads a StartgeldStand and builds a
 * StartgeldAuswahl that holds the marks and the chosen entries. zeigen draws the player table from
 * it, klassenZeigen draws the competitions of the current row, and summeZeigen shows the totals
 * with discount and fee. Edits in the table or list go back into m_auswahl and trigger a redraw.
 * The buttons create receipts through Belege or cancel entries, and each ends with laden. m_zeigt
 * keeps the handlers from reacting to itemChanged signals that the dialog's own redrawing emits.
 */
#include "tournament/ui/StartgeldDialog.h"

#include "core/Prompt.h"
#include "db/Db.h"
#include "reports/BelegBericht.h"
#include "reports/ui/BerichtVorschau.h"
#include "widgets/Befehl.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ralivo {

namespace {

// Columns 0 to 4 are Spieler, IST, SOLL, NG and Startgeld; one column per competition follows from
// here.
constexpr int kErsteKlasse = 5;
// These serve both as object names and as keys of m_summen. The form places Rabatt and Gebühr
// between "zu zahlen:" and "Endsumme:".
const char* const kSummen[] = {"SOLL", "NG", "IST", "Startgeld", "zu zahlen:", "Endsumme:"};

QTableWidgetItem* zelle(const QString& text, bool rechts) {
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable the cell can be selected but not changed.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (rechts)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The key is read as yyyymmdd: day is key % 100, month is key / 100 % 100, year is key / 10000.
// For example, 12345678 gives "78.56.1234". Zero or negative keys give an empty text.
QString datumText(int key) {
    return key > 0 ? QStringLiteral("%1.%2.%3")
                         .arg(key % 100, 2, 10, QLatin1Char('0'))
                         .arg(key / 100 % 100, 2, 10, QLatin1Char('0'))
                         .arg(key / 10000)
                   : QString();
}

} // namespace

StartgeldDialog::StartgeldDialog(Db& db, Prompt& prompt, int t_id, int v_id, int tag, AusloFilter filter,
                                 QWidget* parent, const Clock& clock)
    : QDialog(parent), m_db(db), m_prompt(prompt), m_clock(clock), m_t_id(t_id), m_v_id(v_id), m_tag(tag),
      m_filter(filter) {
    setWindowTitle(QStringLiteral("Startgeld"));
    // The default shows the document in a modal preview and returns true however it is closed.
    // erstellen books only when this returns true.
    drucken = [this](const Dokument& d) {
        BerichtVorschau v(m_prompt, d, this);
        v.exec();
        return true;
    };
    m_verein = new QLabel;
    m_verein->setObjectName(QStringLiteral("verein"));
    m_liste = new QTableWidget;
    m_liste->setObjectName(QStringLiteral("spieler"));
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->verticalHeader()->hide();
    m_klassen = new QListWidget;
    m_klassen->setObjectName(QStringLiteral("klassen"));
    m_klassen->setMaximumWidth(180);

    auto* zusammen = new QGroupBox(QStringLiteral("Zusammenstellung"));
    auto* form = new QFormLayout(zusammen);
    for (const char* name : kSummen) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromUtf8(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_summen[QString::fromUtf8(name)] = l;
    }
    m_rabatt = new QLineEdit(QStringLiteral("0,00"));
    m_rabatt->setObjectName(QStringLiteral("rabatt"));
    m_gebuehr = new QLineEdit(QStringLiteral("0,00"));
    m_gebuehr->setObjectName(QStringLiteral("gebuehr"));
    for (QLineEdit* e : {m_rabatt, m_gebuehr}) {
        e->setMaxLength(8);
        e->setAlignment(Qt::AlignRight);
    }
    for (const char* name : {"SOLL", "NG", "IST", "Startgeld", "zu zahlen:"})
        form->addRow(QString::fromUtf8(name), m_summen[QString::fromUtf8(name)]);
    form->addRow(QStringLiteral("Rabatt"), m_rabatt);
    form->addRow(QStringLiteral("Gebühr"), m_gebuehr);
    form->addRow(QStringLiteral("Endsumme:"), m_summen[QStringLiteral("Endsumme:")]);

    auto* knoepfe = new QHBoxLayout;
    const std::pair<const char*, const char*> namen[] = {
        {"rechnung", "&Rechnung erstellen"},   {"quittung", "&Quittung erstellen"},
        {"abbuchung", "Abb&uchung erstellen"}, {"stornierung", "&Stornierung"},
        {"buchungen", "&Buchungen"},           {"abbrechen", "&Abbrechen"}};
    for (const auto& [name, text] : namen) {
        auto* k = new QPushButton(QString::fromUtf8(text));
        k->setObjectName(QString::fromUtf8(name));
        // With autoDefault off, pressing Enter in the Rabatt or Gebühr field does not click one of
        // these buttons.
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
    }

    auto* mitte = new QHBoxLayout;
    mitte->addWidget(m_liste, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(m_klassen, 1);
    rechts->addWidget(zusammen);
    mitte->addLayout(rechts);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_verein);
    layout->addLayout(mitte, 1);
    layout->addLayout(knoepfe);

    const auto art = [this](BelegArt a) { return alsBefehl(m_prompt, [this, a] { erstellen(a); }); };
    connect(knopf(QStringLiteral("rechnung")), &QPushButton::clicked, this, art(BelegArt::Rechnung));
    connect(knopf(QStringLiteral("quittung")), &QPushButton::clicked, this, art(BelegArt::Quittung));
    connect(knopf(QStringLiteral("abbuchung")), &QPushButton::clicked, this, art(BelegArt::Abbuchung));
    connect(knopf(QStringLiteral("stornierung")), &QPushButton::clicked, this,
            alsBefehl(m_prompt, [this] { stornieren(); }));
    connect(knopf(QStringLiteral("buchungen")), &QPushButton::clicked, this,
            alsBefehl(m_prompt, [this] { buchungen(); }));
    connect(knopf(QStringLiteral("abbrechen")), &QPushButton::clicked, this, &QDialog::reject);
    // Only column 0 carries a check box. Its UserRole holds the am_id that is passed to the
    // selection.
    connect(m_liste, &QTableWidget::itemChanged, this, alsBefehl(m_prompt, [this](QTableWidgetItem* item) {
                if (m_zeigt || item->column() != 0)
                    return;
                m_auswahl->zeileMarkieren(item->data(Qt::UserRole).toInt(),
                                          item->checkState() == Qt::Checked);
                zeigen();
            }));
    connect(m_liste, &QTableWidget::currentCellChanged, this,
            alsBefehl(m_prompt, [this] { klassenZeigen(); }));
    connect(m_klassen, &QListWidget::itemChanged, this, alsBefehl(m_prompt, [this](QListWidgetItem* item) {
                if (m_zeigt)
                    return;
                // The list item holds only kn_id; the registration comes from the table's current
                // row.
                m_auswahl->meldungWaehlen(aktuelleAnmeldung(), item->data(Qt::UserRole).toInt(),
                                          item->checkState() == Qt::Checked);
                zeigen();
            }));
    for (QLineEdit* e : {m_rabatt, m_gebuehr})
        connect(e, &QLineEdit::textChanged, this, alsBefehl(m_prompt, [this] { summeZeigen(); }));
    resize(900, 520);
    // Loading in the constructor makes m_auswahl exist before any handler can run.
    laden();
}

StartgeldDialog::~StartgeldDialog() = default;

// An unknown name yields an empty text.
QString StartgeldDialog::summe(const QString& name) const {
    const auto i = m_summen.find(name);
    return i == m_summen.end() ? QString() : i->second->text();
}

QPushButton* StartgeldDialog::knopf(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void StartgeldDialog::laden() {
    const StartgeldStand stand = StartgeldStand::laden(m_db, m_t_id, m_filter);
    m_wkz = stand.wkz;
    m_verein->setText(stand.verein(m_v_id));
    // On the first load there is no selection yet, so m_tag names the row to select. On later
    // loads the current row's am_id is kept.
    const int aktuell = m_auswahl ? aktuelleAnmeldung() : m_tag;
    m_auswahl = std::make_unique<StartgeldAuswahl>(stand, m_v_id, m_tag);
    zeigen();
    // An am_id that is no longer listed leaves the current row where setRowCount put it.
    if (aktuell > 0)
        zeigeZeile(aktuell);
    else if (m_liste->rowCount() > 0)
        m_liste->setCurrentCell(0, 0);
}

void StartgeldDialog::zeigen() {
    // The previous guard value is saved and restored, so zeigen can run inside another guarded
    // call without clearing the guard early.
    const bool vorher = m_zeigt;
    m_zeigt = true;
    const int aktuell = m_liste->currentRow();
    const auto& konk = m_auswahl->konkurrenzen();
    QStringList koepfe = {QStringLiteral("Spieler"), QStringLiteral("IST"), QStringLiteral("SOLL"),
                          QStringLiteral("NG"), QStringLiteral("Startgeld")};
    for (const StgKonkurrenz& k : konk)
        koepfe << k.kn_abkz;
    m_liste->setColumnCount(static_cast<int>(koepfe.size()));
    m_liste->setHorizontalHeaderLabels(koepfe);
    m_liste->setRowCount(static_cast<int>(m_auswahl->zeilen().size()));
    int r = 0;
    for (const AuswahlZeile& z : m_auswahl->zeilen()) {
        auto* name = new QTableWidgetItem(z.spieler);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        name->setCheckState(z.markiert ? Qt::Checked : Qt::Unchecked);
        name->setData(Qt::UserRole, z.am_id);
        m_liste->setItem(r, 0, name);
        m_liste->setItem(r, 1, zelle(z.ist.text(), true));
        m_liste->setItem(r, 2, zelle(z.soll().text(), true));
        m_liste->setItem(r, 3, zelle(z.ngOffen.text(), true));
        m_liste->setItem(r, 4, zelle(z.startgeld().text(), true));
        int c = kErsteKlasse;
        for (const StgKonkurrenz& k : konk) {
            const AuswahlMeldung* m = z.meldung(k.kn_id);
            m_liste->setItem(r, c++, zelle(m ? m->zelle() : QString(), true));
        }
        ++r;
    }
    m_liste->setColumnWidth(0, 150);
    for (int c = 1; c < m_liste->columnCount(); ++c)
        m_liste->setColumnWidth(c, 60);
    // The current row is restored by position, not by am_id.
    if (aktuell >= 0 && aktuell < m_liste->rowCount())
        m_liste->setCurrentCell(aktuell, 0);
    // The guard is released before the follow-up calls; klassenZeigen sets its own.
    m_zeigt = vorher;
    klassenZeigen();
    summeZeigen();
    knoepfeSetzen();
}

void StartgeldDialog::klassenZeigen() {
    const bool vorher = m_zeigt;
    m_zeigt = true;
    m_klassen->clear();
    auto* kopf = new QListWidgetItem(QStringLiteral("Klassen"));
    kopf->setFlags(Qt::ItemIsEnabled);
    m_klassen->addItem(kopf);
    const AuswahlZeile* z = m_auswahl->zeile(aktuelleAnmeldung());
    for (const StgKonkurrenz& k : m_auswahl->konkurrenzen()) {
        const AuswahlMeldung* m = z ? z->meldung(k.kn_id) : nullptr;
        auto* item = new QListWidgetItem(k.kn_abkz + u' ' + (m ? m->zelle() : QString()));
        item->setData(Qt::UserRole, k.kn_id);
        // Items whose entry cannot be chosen lack ItemIsEnabled, so they appear greyed and cannot
        // be toggled.
        item->setFlags(m && m->waehlbar() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                                          : Qt::ItemIsUserCheckable);
        // An open entry shows its current choice, an uncounted one is never checked, and any other
        // state is checked unless cancelled.
        const bool an = m && (m->zustand == MeldungZustand::Offen           ? m->gewaehlt
                              : m->zustand == MeldungZustand::NichtGezaehlt ? false
                                                                            : !m->storniert);
        item->setCheckState(an ? Qt::Checked : Qt::Unchecked);
        m_klassen->addItem(item);
    }
    m_zeigt = vorher;
}

// An empty field counts as zero. Unparsable text shows a warning naming the label and yields
// nullopt.
std::optional<Geld> StartgeldDialog::betrag(QLineEdit* feld, const QString& label) {
    if (feld->text().trimmed().isEmpty())
        return Geld();
    const std::optional<Geld> g = Geld::eingabe(feld->text());
    if (!g)
        m_prompt.warning(Meldung::betragUngueltig(label, feld->text()));
    return g;
}

void StartgeldDialog::summeZeigen() {
    // This path never warns. Invalid text counts as zero for the partial sums, and the final sum
    // stays blank until both fields parse. For example, Rabatt "abc" still shows SOLL but leaves
    // "Endsumme:" empty.
    const auto rabatt =
        Geld::eingabe(m_rabatt->text().trimmed().isEmpty() ? QStringLiteral("0") : m_rabatt->text());
    const auto gebuehr =
        Geld::eingabe(m_gebuehr->text().trimmed().isEmpty() ? QStringLiteral("0") : m_gebuehr->text());
    const Zusammenstellung s = m_auswahl->zusammenstellung(rabatt.value_or(Geld()), gebuehr.value_or(Geld()));
    const auto setzen = [this](const char* name, Geld g) {
        m_summen[QString::fromUtf8(name)]->setText(g.text() + u' ' + m_wkz);
    };
    setzen("SOLL", s.soll);
    setzen("NG", s.ng);
    setzen("IST", s.ist);
    setzen("Startgeld", s.startgeld);
    setzen("zu zahlen:", s.zuZahlen);
    if (rabatt && gebuehr)
        setzen("Endsumme:", s.endsumme);
    else
        m_summen[QStringLiteral("Endsumme:")]->setText(QString());
}

void StartgeldDialog::knoepfeSetzen() {
    // Cancelling and creating are exclusive: a marked cancellation enables only Stornierung,
    // otherwise only the three document buttons are enabled.
    const bool storno = m_auswahl->stornoMarkiert();
    for (const char* name : {"rechnung", "quittung", "abbuchung"})
        knopf(QString::fromUtf8(name))->setEnabled(!storno);
    knopf(QStringLiteral("stornierung"))->setEnabled(storno);
}

int StartgeldDialog::aktuelleAnmeldung() const {
    const int r = m_liste->currentRow();
    // No current row, or a row without an item, yields 0.
    if (r < 0 || !m_liste->item(r, 0))
        return 0;
    return m_liste->item(r, 0)->data(Qt::UserRole).toInt();
}

void StartgeldDialog::zeigeZeile(int am_id) {
    // Every row is checked, so a duplicate am_id ends on the last match. No match leaves the
    // current row unchanged.
    for (int r = 0; r < m_liste->rowCount(); ++r)
        if (m_liste->item(r, 0)->data(Qt::UserRole).toInt() == am_id)
            m_liste->setCurrentCell(r, 0);
}

void StartgeldDialog::zeileMarkieren(int am_id, bool an) {
    zeigeZeile(am_id);
    const int r = m_liste->currentRow();
    if (r >= 0)
        m_liste->item(r, 0)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

void StartgeldDialog::erstellen(BelegArt art) {
    // Both amounts are validated before anything else; an invalid one aborts after its warning.
    const std::optional<Geld> rabatt = betrag(m_rabatt, QStringLiteral("Rabatt"));
    if (!rabatt)
        return;
    const std::optional<Geld> gebuehr = betrag(m_gebuehr, QStringLiteral("Gebühr"));
    if (!gebuehr)
        return;
    // The date comes from the injected clock and is encoded as yyyymmdd, matching datumText.
    const QDate heute = m_clock.now().date();
    const BelegAuftrag auftrag{m_t_id,
                               m_v_id,
                               art,
                               m_filter,
                               m_auswahl->markierteZeilen(),
                               m_auswahl->gewaehlteMeldungen(),
                               *rabatt,
                               *gebuehr,
                               heute.year() * 10000 + heute.month() * 100 + heute.day()};
    Belege belege(m_db, m_prompt, m_clock);
    const std::optional<BelegInhalt> b = belege.entwurf(auftrag);
    // Nothing is booked when no draft is produced or the printing step returns false.
    if (!b || !drucken(BelegBericht::beleg(*b)))
        return;
    // Booking may assign a different number than the draft showed; the user is told with the
    // changed text.
    if (belege.buchen(auftrag, *b) == Belege::Buchung::NummerVergeben)
        m_prompt.warning(Belege::geaendertText(*b));
    laden();
}

void StartgeldDialog::stornieren() {
    // After cancelling, the state is read again so the table shows the new amounts.
    Belege(m_db, m_prompt, m_clock).meldungenStornieren(m_auswahl->stornoMeldungen());
    laden();
}

void StartgeldDialog::buchungen() {
    // The bookings come from a fresh read of the database, independent of the marks in m_auswahl.
    const StartgeldStand stand = StartgeldStand::laden(m_db, m_t_id, m_filter);
    const std::vector<BuchungZeile> zeilen = Startgeld::QBuchungen(stand, m_v_id);
    QDialog d(this);
    d.setObjectName(QStringLiteral("buchungenFenster"));
    d.setWindowTitle(QStringLiteral("Buchungen für ") + stand.verein(m_v_id));
    auto* t = new QTableWidget(static_cast<int>(zeilen.size()), 7);
    t->setObjectName(QStringLiteral("buchungen"));
    t->setHorizontalHeaderLabels({QStringLiteral("Rechnungsnr."), QStringLiteral("STG"),
                                  QStringLiteral("Rabatt"), QStringLiteral("Gebühr"), QStringLiteral("IST"),
                                  QStringLiteral("Rech.Datum"), QStringLiteral("Buch.Datum")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* info = new QPlainTextEdit;
    info->setObjectName(QStringLiteral("info"));
    info->setReadOnly(true);
    int r = 0;
    for (const BuchungZeile& b : zeilen) {
        const QStringList werte = {QString::number(b.rech_id), b.sollsum.text(), b.rabatt.text(),
                                   b.gebuehr.text(),           b.istsum.text(),  datumText(b.rechdatum),
                                   datumText(b.buchdatum)};
        for (int c = 0; c < werte.size(); ++c) {
            // Columns 1 to 4 hold amounts and are right-aligned.
            QTableWidgetItem* item = zelle(werte[c], c >= 1 && c <= 4);
            // Each booking's colour and italic style are applied to all of its cells.
            item->setForeground(b.farbe == BelegFarbe::Blau  ? QColor(Qt::blue)
                                : b.farbe == BelegFarbe::Rot ? QColor(Qt::red)
                                                             : QColor(Qt::darkGreen));
            QFont f = item->font();
            f.setItalic(b.kursiv());
            item->setFont(f);
            t->setItem(r, c, item);
        }
        ++r;
    }
    // zeilen is captured by copy, so the handler keeps its own rows. Rows outside the range clear
    // the info text.
    connect(t, &QTableWidget::currentCellChanged, &d, [t, info, zeilen](int row) {
        info->setPlainText(row >= 0 && row < static_cast<int>(zeilen.size())
                               ? zeilen[static_cast<size_t>(row)].info
                               : QString());
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(t, 1);
    l->addWidget(new QLabel(QStringLiteral("Info zur Buchung")));
    l->addWidget(info);
    l->addWidget(box);
    if (!zeilen.empty())
        t->setCurrentCell(0, 0);
    d.resize(700, 420);
    d.exec();
}

} // namespace ralivo
