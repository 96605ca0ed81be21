/*
 * Keeps the rows of the name table, the pool of postal addresses, in step with the address
 * windows. It offers lists sorted by name, first name, town and key, single reads, and the new,
 * change and delete commands. Each of these writes first checks the required fields, then opens a
 * WriteScope, runs its remaining checks inside it and calls commit only after every step
 * succeeded. Values pass through gespeichert before they are compared or stored. A change to an
 * address used by more than one tournament registration is written to a copy made by
 * AnschriftTurnier.
 */
#include "centraldata/Anschriften.h"

#include "core/Input.h"
#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/Dialect.h"
#include "db/SqlText.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

namespace ralivo {

namespace {
const QString kNichtMehrDa = QStringLiteral("Der Datensatz ist nicht mehr vorhanden.");
const QString kBeiVereinen =
    QStringLiteral("Anschrift kann nicht gelöscht werden, da dieser noch bei Vereinen genutzt wird");

const QString kSpalten = QStringLiteral(
    "name, vorname, strasse, plz, ort, telpr, teldi, fax, faxdi, email, handy, blz, konto, bank");

// The values as they are stored, and so as the duplicate check compares them.
AnschriftDaten gespeichert(const AnschriftDaten& d) {
    // Only blz and konto get a width, 15 and 40; every other field passes the default breite of 0.
    auto t = [](const QString& text, int breite = 0) { return Utils::feldText(text, breite); };
    return {t(d.name), t(d.vorname), t(d.strasse), t(d.plz),   t(d.ort),     t(d.telpr),     t(d.teldi),
            t(d.fax),  t(d.faxdi),   t(d.email),   t(d.handy), t(d.blz, 15), t(d.konto, 40), t(d.bank)};
}

// Reads the 14 columns of kSpalten from column erste on: liste passes 1 because its column 0 holds
// n_id, lesen passes 0.
AnschriftDaten ausZeile(const Query& q, int erste) {
    auto t = [&q, erste](int i) { return q.toString(erste + i); };
    return {t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12), t(13)};
}
} // namespace

// The trailing n_id makes the order total, so rows with equal name, first name and town keep a
// fixed order.
QString Anschriften::reihenfolge() const {
    const Dialect& d = m_db.dialect();
    return QStringLiteral("%1, %2, %3, n_id")
        .arg(d.orderByName(QStringLiteral("name")), d.orderByName(QStringLiteral("vorname")),
             d.orderByName(QStringLiteral("ort")));
}

std::vector<AnschriftZeile> Anschriften::liste() {
    std::vector<AnschriftZeile> out;
    Query q = m_db.prepare(QStringLiteral("SELECT n_id, ") + kSpalten +
                           QStringLiteral(" FROM name ORDER BY ") + reihenfolge());
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), ausZeile(q, 1)});
    return out;
}

// Each text has the form "name, vorname, strasse, plz ort", with a blank, not a comma, between
// postcode and town.
std::vector<AnschriftAuswahl> Anschriften::auswahl() {
    std::vector<AnschriftAuswahl> out;
    Query q = m_db.prepare(
        QStringLiteral("SELECT n_id, name, vorname, strasse, plz, ort FROM name ORDER BY ") + reihenfolge());
    q.exec();
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1) + QStringLiteral(", ") + q.toString(2) +
                                       QStringLiteral(", ") + q.toString(3) + QStringLiteral(", ") +
                                       q.toString(4) + QLatin1Char(' ') + q.toString(5)});
    return out;
}

// nullopt when no row has the key; aendern and loeschen rely on this to notice a row that was
// removed meanwhile.
std::optional<AnschriftDaten> Anschriften::lesen(int n_id) {
    Query q =
        m_db.prepare(QStringLiteral("SELECT ") + kSpalten + QStringLiteral(" FROM name WHERE n_id = :n"));
    q.bind(QStringLiteral(":n"), n_id).exec();
    if (!q.next())
        return std::nullopt;
    return ausZeile(q, 0);
}

bool Anschriften::neuMoeglich() {
    return TDM(m_db, m_prompt).schluesselFrei(QStringLiteral("name"), QStringLiteral("n_id"), kDecke);
}

// The && chain stops at the first empty field, so at most one warning appears; telephone, bank and
// the other fields are optional.
bool Anschriften::pruefeFelder(const AnschriftDaten& d) {
    return Utils::pruefeEingabe(d.name, QStringLiteral("Name"), m_prompt) &&
           Utils::pruefeEingabe(d.strasse, QStringLiteral("Straße"), m_prompt) &&
           Utils::pruefeEingabe(d.plz, QStringLiteral("PLZ"), m_prompt) &&
           Utils::pruefeEingabe(d.ort, QStringLiteral("Ort"), m_prompt);
}

// An UPDATE of all 14 columns that changes nothing when no row has n_id, which is why neu inserts
// the key-only row first.
void Anschriften::schreiben(int n_id, const AnschriftDaten& d) {
    m_db.exec(QStringLiteral(
                  "UPDATE name SET name = :name, vorname = :vorname, strasse = :strasse, plz = :plz, "
                  "ort = :ort, telpr = :telpr, teldi = :teldi, fax = :fax, faxdi = :faxdi, email = :email, "
                  "handy = :handy, blz = :blz, konto = :konto, bank = :bank WHERE n_id = :id"),
              {{QStringLiteral(":name"), sqlText(d.name)},
               {QStringLiteral(":vorname"), sqlText(d.vorname)},
               {QStringLiteral(":strasse"), sqlText(d.strasse)},
               {QStringLiteral(":plz"), sqlText(d.plz)},
               {QStringLiteral(":ort"), sqlText(d.ort)},
               {QStringLiteral(":telpr"), sqlText(d.telpr)},
               {QStringLiteral(":teldi"), sqlText(d.teldi)},
               {QStringLiteral(":fax"), sqlText(d.fax)},
               {QStringLiteral(":faxdi"), sqlText(d.faxdi)},
               {QStringLiteral(":email"), sqlText(d.email)},
               {QStringLiteral(":handy"), sqlText(d.handy)},
               {QStringLiteral(":blz"), sqlText(d.blz)},
               {QStringLiteral(":konto"), sqlText(d.konto)},
               {QStringLiteral(":bank"), sqlText(d.bank)},
               {QStringLiteral(":id"), n_id}});
}

std::optional<int> Anschriften::neu(const AnschriftDaten& eingabe) {
    if (!pruefeFelder(eingabe))
        return std::nullopt;
    const AnschriftDaten d = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    if (dublette(d, {}, tx.prompt()))
        return std::nullopt;
    const std::optional<int> n_id =
        TDM(tx).max_ID_table(QStringLiteral("name"), QStringLiteral("n_id"), kDecke);
    if (!n_id)
        return std::nullopt;
    // Creates the row with its key alone; schreiben then fills every column.
    m_db.exec(QStringLiteral("INSERT INTO name (n_id) VALUES (:id)"), {{QStringLiteral(":id"), *n_id}});
    schreiben(*n_id, d);
    tx.commit();
    return n_id;
}

std::optional<int> Anschriften::aendern(int n_id, const AnschriftDaten& eingabe) {
    if (!pruefeFelder(eingabe))
        return std::nullopt;
    const AnschriftDaten d = gespeichert(eingabe);
    WriteScope tx(m_db, m_prompt);
    // Read again inside the transaction, so a row deleted meanwhile is reported instead of
    // silently not updated.
    if (!lesen(n_id)) {
        tx.prompt().warning(kNichtMehrDa);
        return std::nullopt;
    }
    const std::optional<int> kopie = AnschriftTurnier(tx, n_id);
    if (!kopie)
        return std::nullopt;
    // 0 means the change goes to n_id itself; a positive value is the copy's key, which gets the
    // new values while n_id keeps the old ones.
    const int bearbeitet = *kopie > 0 ? *kopie : n_id;
    // The copy stands for the same person as the row it was made from.
    if (dublette(d, {n_id, bearbeitet}, tx.prompt()))
        return std::nullopt;
    schreiben(bearbeitet, d);
    tx.commit();
    return bearbeitet;
}

// Counts the distinct (t_id, v_id) pairs of anmeldung whose club uses this address as n_id or
// rg_id, binding the key under two names. Example: one club using it, registered for three
// tournaments, gives 3 pairs, so all 14 columns are copied to a new key by INSERT … SELECT; with 0
// or 1 pair the result is 0 and nothing is written.
std::optional<int> Anschriften::AnschriftTurnier(WriteScope& tx, int n_id) {
    const int paare = m_db.count(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT a.t_id, a.v_id FROM anmeldung a "
                       "INNER JOIN verein v ON v.v_id = a.v_id WHERE v.n_id = :n1 OR v.rg_id = :n2 "
                       "GROUP BY a.t_id, a.v_id) x"),
        {{QStringLiteral(":n1"), n_id}, {QStringLiteral(":n2"), n_id}});
    if (paare < 2)
        return 0;
    const std::optional<int> neu =
        TDM(tx).max_ID_table(QStringLiteral("name"), QStringLiteral("n_id"), kDecke);
    if (!neu)
        return std::nullopt;
    m_db.exec(QStringLiteral("INSERT INTO name (n_id, ") + kSpalten + QStringLiteral(") SELECT :neu, ") +
                  kSpalten + QStringLiteral(" FROM name WHERE n_id = :n"),
              {{QStringLiteral(":neu"), *neu}, {QStringLiteral(":n"), n_id}});
    return *neu;
}

// Normalises like neu and aendern, and reports through the window's own prompt instead of a
// transaction's.
bool Anschriften::Dublette_Anschrift(const AnschriftDaten& d, const std::vector<int>& ausser) {
    return dublette(gespeichert(d), ausser, m_prompt);
}

// Compares only name, first name, street, postcode and town; ohneSchluessel extends the statement
// and its binds so the keys in ausser are left out. Sorting by n_id makes the warning name the
// match with the lowest key.
bool Anschriften::dublette(const AnschriftDaten& d, const std::vector<int>& ausser, Prompt& prompt) {
    QString sql =
        QStringLiteral("SELECT name, vorname FROM name WHERE name = :name AND vorname = :vorname AND "
                       "strasse = :strasse AND plz = :plz AND ort = :ort");
    Binds binds{{QStringLiteral(":name"), sqlText(d.name)},
                {QStringLiteral(":vorname"), sqlText(d.vorname)},
                {QStringLiteral(":strasse"), sqlText(d.strasse)},
                {QStringLiteral(":plz"), sqlText(d.plz)},
                {QStringLiteral(":ort"), sqlText(d.ort)}};
    ohneSchluessel(sql, binds, QStringLiteral("n_id"), ausser);
    Query q = m_db.prepare(sql + QStringLiteral(" ORDER BY n_id"));
    q.bind(binds).exec();
    if (!q.next())
        return false;
    prompt.warning(QStringLiteral("Es existiert schon eine Anschrift für ") + q.toString(0) +
                   QStringLiteral(", ") + q.toString(1));
    return true;
}

// Reads the row first for the names in the question; false without a message when it is already
// gone.
bool Anschriften::loeschen(int n_id) {
    const std::optional<AnschriftDaten> a = lesen(n_id);
    if (!a)
        return false;
    // Only the contact address protects a row; invoice and hall addresses do not.
    auto verwendet = [n_id](TDM&& tdm) {
        return tdm.prf_del(QStringLiteral("verein"), QStringLiteral("n_id"), kBeiVereinen, n_id);
    };
    // This first check runs before the question, so an address in use is refused without asking.
    if (verwendet(TDM(m_db, m_prompt)))
        return false;
    if (!m_prompt.confirm(QStringLiteral("Soll Datensatz ") + a->vorname + QLatin1Char(' ') + a->name +
                          QStringLiteral(" wirklich gelöscht werden ?")))
        return false;
    WriteScope tx(m_db, m_prompt);
    // Checked again: a club may have taken the address while the question was open.
    if (verwendet(TDM(tx)))
        return false;
    m_db.exec(QStringLiteral("DELETE FROM name WHERE n_id = :n"), {{QStringLiteral(":n"), n_id}});
    tx.commit();
    return true;
}

} // namespace ralivo
