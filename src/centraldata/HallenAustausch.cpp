/*
 * Writes chosen hall layouts, with their hall, address and tables, to an XML tree, and reads such
 * a tree back into the database. exportDokument walks every layout joined to its hall and nests
 * name, zd_halle, zd_hallenaufbau and zd_tische under one HalleDaten per chosen layout. pruefen
 * checks a read tree completely before anything is written; each fault becomes a Fehler that
 * carries the element and its line, and each HalleDaten becomes one HallenImportDaten. importieren
 * then takes the chosen entries in file order inside one WriteScope, reuses an address or hall
 * where its lookup finds one, and gives every layout and table a fresh key from a Schluesselfolge.
 */
#include "centraldata/HallenAustausch.h"

#include "core/Prompt.h"
#include "core/Texts.h"
#include "db/Db.h"
#include "db/DbError.h"
#include "db/SqlText.h"
#include "db/TDM.h"
#include "db/WriteScope.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlRecord>
#include <map>
#include <set>

namespace ralivo {

namespace {

// The export SELECT and the import INSERT share this column list. kNameTexte below must keep the
// same order without n_id, because the INSERT pairs ":id" with n_id and then adds one placeholder
// per text in that order.
const QString kNameSpalten = QStringLiteral(
    "n_id, name, vorname, strasse, plz, ort, telpr, teldi, handy, fax, faxdi, email, bank, blz, konto");
const QStringList kNameTexte = {"name",  "vorname", "strasse", "plz",   "ort",  "telpr", "teldi",
                                "handy", "fax",     "faxdi",   "email", "bank", "blz",   "konto"};

// Turns the query's current row into an element named element, so it may be called only after
// next() returned true.
XmlElement zeileAus(const QString& element, Query& q) {
    return XmlAustausch::zeile(element, q.raw().record());
}

// A fault of the file: element, line and what is wrong.
struct Fehler {
    // The full message, e.g. "zd_tische in Zeile 12: ti_nr fehlt."; only pruefen catches it.
    QString text;
};

// Never returns. Every check relies on this throw to stop at the first fault, so pruefen reports
// exactly one.
[[noreturn]] void fehler(const XmlElement& e, const QString& text) {
    throw Fehler{e.name + QStringLiteral(" in Zeile ") + QString::number(e.zeile) + QStringLiteral(": ") +
                 text};
}

// A plain decimal integer between min and max; a missing or empty value is leer when given.
int zahl(const XmlElement& e, const QString& attribut, qint64 min, qint64 max, std::optional<int> leer = {}) {
    // The value is trimmed, so " 7 " counts as 7. Example: zahl(e, "ti_x", 0, 4) on "5" throws
    // "ti_x = "5" ist keine Zahl von 0 bis 4."; with leer = 0, an absent ti_sperre yields 0.
    const QString w = e.wert(attribut).trimmed();
    if (w.isEmpty()) {
        if (leer)
            return *leer;
        fehler(e, attribut + QStringLiteral(" fehlt."));
    }
    // Only unsigned digit runs of up to ten characters pass, so "-1", "+3" and "1e2" are rejected.
    // Ten digits always fit in qint64, which leaves values above INT_MAX to the range test.
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{1,10}$"));
    bool ok = false;
    // A failed match leaves ok false, which forces the error below.
    const qint64 v = ziffern.match(w).hasMatch() ? w.toLongLong(&ok) : 0;
    if (!ok || v < min || v > max)
        fehler(e, attribut + QStringLiteral(" = \"") + w + QStringLiteral("\" ist keine Zahl von ") +
                      QString::number(min) + QStringLiteral(" bis ") + QString::number(max) +
                      QLatin1Char('.'));
    return int(v);
}

// The largest int, used as the upper bound for every key read from a file.
constexpr qint64 kSchluesselMax = 2147483647;

// Keys of one table within one write: largest + 1 once, then counted on. Past the ceiling
// the allocation runs once more, so that its message is the usual one.
class Schluesselfolge {
  public:
    Schluesselfolge(TDM& tdm, QString table, QString column, int ceiling)
        : m_tdm(tdm), m_table(std::move(table)), m_column(std::move(column)), m_ceiling(ceiling) {}
    // On the first call, or once the counter has passed m_ceiling, it asks max_ID_table and passes
    // a nullopt on to the caller. Example: if that call returns 17, the calls yield 17, 18, 19
    // with no further query; with ceiling 999, m_next is 1000 after 999 is handed out, so the next
    // call asks again.
    std::optional<int> naechster() {
        if (m_next == 0 || m_next > m_ceiling) {
            const std::optional<int> k = m_tdm.max_ID_table(m_table, m_column, m_ceiling);
            if (!k)
                return std::nullopt;
            m_next = *k;
        }
        return m_next++;
    }

  private:
    TDM& m_tdm;
    QString m_table;
    QString m_column;
    int m_ceiling;
    // Stays 0 until the first allocation.
    int m_next = 0;
};

// Measures the raw, untrimmed value, so surrounding blanks count toward the limit.
void laenge(const XmlElement& e, const QString& attribut, int max) {
    if (e.wert(attribut).size() > max)
        fehler(e, attribut + QStringLiteral(" ist länger als ") + QString::number(max) +
                      QStringLiteral(" Zeichen."));
}

// Every attribute is checked, including ones the import never uses; a name missing from breiten
// gets a limit of 255.
void textePruefen(const XmlElement& e, const std::map<QString, int>& breiten) {
    for (const auto& [n, w] : e.attribute) {
        const auto it = breiten.find(n);
        laenge(e, n, it == breiten.end() ? 255 : it->second);
    }
}

// Looks at direct children only. The pointers point into e.kinder and stay valid only while e is
// neither changed nor destroyed.
std::vector<const XmlElement*> kinder(const XmlElement& e, const QString& name) {
    std::vector<const XmlElement*> out;
    for (const XmlElement& k : e.kinder)
        if (k.name == name)
            out.push_back(&k);
    return out;
}

// zd_tische anywhere below e (but not as a child of an allowed layout element).
bool tischeUnter(const XmlElement& e, const XmlElement* erlaubt) {
    // A zd_tische is allowed only when its parent is erlaubt. The search still descends into
    // allowed tables, so a zd_tische nested inside one is reported.
    for (const XmlElement& k : e.kinder) {
        if (k.name == QStringLiteral("zd_tische") && &e != erlaubt)
            return true;
        if (tischeUnter(k, erlaubt))
            return true;
    }
    return false;
}

// Checks one HalleDaten and copies the parts the import needs, dropping their children so each
// copy holds only its own attributes.
HallenImportDaten halleDatenPruefen(const XmlElement& hd) {
    HallenImportDaten d;
    const auto namen = kinder(hd, QStringLiteral("name"));
    const auto hallen = kinder(hd, QStringLiteral("zd_halle"));
    if (namen.size() > 1)
        fehler(*namen[1], QStringLiteral("Mehr als ein Element name."));
    if (hallen.size() != 1)
        fehler(hd, QStringLiteral("Es muss genau ein Element zd_halle geben."));
    const XmlElement& halle = *hallen[0];
    const auto aufbauten = kinder(halle, QStringLiteral("zd_hallenaufbau"));
    if (aufbauten.size() != 1)
        fehler(halle, QStringLiteral("Es muss genau ein Element zd_hallenaufbau geben."));
    const XmlElement& aufbau = *aufbauten[0];
    if (tischeUnter(hd, &aufbau))
        fehler(hd, QStringLiteral("zd_tische steht außerhalb von zd_hallenaufbau."));

    // The hall's hab_id is the key of the line; the layout, the name and every table must repeat
    // it.
    d.hab_id = zahl(halle, QStringLiteral("hab_id"), 0, kSchluesselMax);
    d.halle = halle;
    d.halle.kinder.clear();
    d.aufbau = aufbau;
    d.aufbau.kinder.clear();
    auto gleicherAufbau = [&](const XmlElement& e) {
        if (zahl(e, QStringLiteral("hab_id"), 0, kSchluesselMax) != d.hab_id)
            fehler(e, QStringLiteral("hab_id weicht von zd_halle ab."));
    };
    gleicherAufbau(aufbau);
    // The ha_id values are only range checked; the import looks up or allocates its own ha_id.
    const int n_id = zahl(halle, QStringLiteral("n_id"), 0, kSchluesselMax);
    zahl(halle, QStringLiteral("ha_id"), 0, kSchluesselMax);
    zahl(aufbau, QStringLiteral("ha_id"), 0, kSchluesselMax);
    if (!namen.empty()) {
        d.hatName = true;
        d.name = *namen[0];
        d.name.kinder.clear();
        gleicherAufbau(d.name);
        if (zahl(d.name, QStringLiteral("n_id"), 0, kSchluesselMax) != n_id)
            fehler(d.name, QStringLiteral("n_id weicht von zd_halle ab."));
        // Limits for the name element: blz 15, konto 40, every other attribute 255.
        textePruefen(d.name, {{QStringLiteral("blz"), 15}, {QStringLiteral("konto"), 40}});
    }
    // A name of blanks only is refused, because the import matches halls by ha_lokal1 and d.text
    // is built from it.
    if (halle.wert(QStringLiteral("ha_lokal1")).trimmed().isEmpty())
        fehler(halle, QStringLiteral("ha_lokal1 ist leer."));
    if (aufbau.wert(QStringLiteral("hab_bez")).trimmed().isEmpty())
        fehler(aufbau, QStringLiteral("hab_bez ist leer."));
    textePruefen(d.halle, {});
    textePruefen(d.aufbau, {{QStringLiteral("ha_url"), 100}});
    // These bound ti_x and ti_y below: a 4 × 3 raster allows ti_x 0–3 and ti_y 0–2.
    const int ha_x = zahl(aufbau, QStringLiteral("ha_x"), 1, 100);
    const int ha_y = zahl(aufbau, QStringLiteral("ha_y"), 1, 100);
    d.ha_y = ha_y;

    // Table numbers and occupied cells seen so far in this layout, used for the duplicate checks.
    std::set<int> nummern;
    std::set<std::pair<int, int>> zellen;
    for (const XmlElement* t : kinder(aufbau, QStringLiteral("zd_tische"))) {
        XmlElement tisch = *t;
        tisch.kinder.clear();
        gleicherAufbau(tisch);
        zahl(tisch, QStringLiteral("ts_id"), 0, kSchluesselMax);
        const int nr = zahl(tisch, QStringLiteral("ti_nr"), 1, 100);
        if (!nummern.insert(nr).second)
            fehler(tisch, QStringLiteral("Tischnummer ") + QString::number(nr) + QStringLiteral(" doppelt."));
        const int x = zahl(tisch, QStringLiteral("ti_x"), 0, ha_x - 1);
        const int y = zahl(tisch, QStringLiteral("ti_y"), 0, ha_y - 1);
        // A ti_hq of 1 marks a table that also covers the cell below it, at y + 1.
        const int hq = zahl(tisch, QStringLiteral("ti_hq"), 0, 1);
        // Only range checked here; an absent value counts as 0, which matches toInt in the import.
        zahl(tisch, QStringLiteral("ti_sperre"), 0, 2, 0);
        zahl(tisch, QStringLiteral("ti_srz"), 0, 1, 0);
        textePruefen(tisch, {{QStringLiteral("ti_srz_user"), 100}, {QStringLiteral("ti_srz_status"), 100}});
        // Marks (x, y) and, for ti_hq 1, also (x, y + 1). For example, a table at 2/3 with ti_hq 1
        // blocks 2/3 and 2/4, so another table at 2/4 is a duplicate.
        for (int yy = y; yy <= y + hq; ++yy)
            if (!zellen.insert({x, yy}).second)
                fehler(tisch, QStringLiteral("Das Rasterfeld %1/%2 ist doppelt belegt.").arg(x).arg(yy));
        // Compares against d.ha_y, which an earlier table may already have raised. Example: with
        // ha_y 10, a table at y 9 with ti_hq 1 covers row 10, so d.ha_y becomes 11. At y 99 the
        // second row would be row 100, past the 100-row raster maximum, so the table is refused.
        if (hq == 1 && y + 1 >= d.ha_y) {
            // Older files allowed this: the layout gets one row more.
            if (y + 1 >= 100)
                fehler(tisch,
                       QStringLiteral("Ein längs ausgerichteter Tisch ragt über Rasterzeile 100 hinaus."));
            d.ha_y = y + 2;
        }
        d.tische.push_back(std::move(tisch));
    }
    d.text = halle.wert(QStringLiteral("ha_lokal1")) + QStringLiteral(" - ") +
             aufbau.wert(QStringLiteral("hab_bez"));
    return d;
}

} // namespace

// Gives one line per layout whose hall exists (inner join), with its table count from a correlated
// subquery; exportDokument and importieren take the hab_id of these lines.
std::vector<AustauschZeile> HallenAustausch::exportListe() {
    Query q = m_db.prepare(QStringLiteral(
        "SELECT a.hab_id, h.ha_lokal1, a.hab_bez, (SELECT COUNT(*) FROM zd_tische t WHERE t.hab_id = "
        "a.hab_id) "
        "FROM zd_hallenaufbau a INNER JOIN zd_halle h ON h.ha_id = a.ha_id ORDER BY h.ha_id, a.hab_id"));
    q.exec();
    std::vector<AustauschZeile> out;
    while (q.next())
        out.push_back({q.toInt(0), q.toString(1) + QStringLiteral(" - ") + q.toString(2), q.toInt(3)});
    return out;
}

// Uses the given time rather than the clock, so the caller fixes the name.
QString HallenAustausch::dateiVorschlag(const QDateTime& zeit) {
    return QStringLiteral("qz_hallen_") + zeit.toString(QStringLiteral("yyyyMMdd_HHmmss")) +
           QStringLiteral(".xml");
}

XmlElement HallenAustausch::exportDokument(const std::vector<int>& hab_ids) {
    // Ids not found in the database are skipped without a message; an id listed twice still
    // exports its layout once.
    const std::set<int> gewaehlt(hab_ids.begin(), hab_ids.end());
    XmlElement wurzel;
    wurzel.name = QStringLiteral("Ralivo");
    // The layout columns appear twice. The first six columns go to zd_halle, including the
    // layout's hab_id, which the checker requires there; the aliased columns go to
    // zd_hallenaufbau.
    Query aufbauten = m_db.prepare(QStringLiteral(
        "SELECT h.ha_id, h.n_id, h.ha_lokal1, h.ha_lokal2, a.hab_id, a.hab_bez, "
        "a.hab_id AS hab_id2, a.ha_id AS ha_id2, a.hab_bez AS hab_bez2, a.ha_x, a.ha_y, a.ha_url "
        "FROM zd_hallenaufbau a INNER JOIN zd_halle h ON h.ha_id = a.ha_id ORDER BY h.ha_id, a.hab_id"));
    aufbauten.exec();
    Query name =
        m_db.prepare(QStringLiteral("SELECT ") + kNameSpalten + QStringLiteral(" FROM name WHERE n_id = :n"));
    Query tische =
        m_db.prepare(QStringLiteral("SELECT ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, "
                                    "ti_srz_user, ti_srz_status FROM zd_tische WHERE hab_id = :a "
                                    "ORDER BY ti_nr, ts_id"));
    while (aufbauten.next()) {
        const int hab_id = aufbauten.toInt(4);
        if (!gewaehlt.count(hab_id))
            continue;
        XmlElement hd;
        hd.name = QStringLiteral("HalleDaten");
        // The address is fetched per layout, so a hall with two chosen layouts carries its name
        // element twice.
        name.bind(QStringLiteral(":n"), aufbauten.toInt(1)).exec();
        if (name.next()) {
            XmlElement n = zeileAus(QStringLiteral("name"), name);
            // The checker requires the name element's hab_id to equal the hall's.
            n.setze(QStringLiteral("hab_id"), QString::number(hab_id));
            hd.kinder.push_back(std::move(n));
        }
        // Releases the result so the same prepared query can be bound and run again for the next
        // layout.
        name.finish();
        const QSqlRecord r = aufbauten.raw().record();
        XmlElement halle = XmlAustausch::zeile(QStringLiteral("zd_halle"), r);
        XmlElement aufbau;
        aufbau.name = QStringLiteral("zd_hallenaufbau");
        // Everything from hab_id2 onward moves to the layout element; this split relies on the
        // attributes following the SELECT's column order.
        aufbau.attribute.assign(halle.attribute.begin() + 6, halle.attribute.end());
        halle.attribute.resize(6);
        // Chops one trailing '2', so hab_id2, ha_id2 and hab_bez2 become hab_id, ha_id and
        // hab_bez; ha_x, ha_y and ha_url stay as they are.
        for (auto& a : aufbau.attribute)
            if (a.first.endsWith(QLatin1Char('2')))
                a.first.chop(1);
        tische.bind(QStringLiteral(":a"), hab_id).exec();
        while (tische.next())
            aufbau.kinder.push_back(zeileAus(QStringLiteral("zd_tische"), tische));
        halle.kinder.push_back(std::move(aufbau));
        hd.kinder.push_back(std::move(halle));
        wurzel.kinder.push_back(std::move(hd));
    }
    return wurzel;
}

bool HallenAustausch::exportieren(const QString& pfad, const std::vector<int>& hab_ids) {
    QString meldung;
    // On failure speichern fills meldung, which is then shown as the warning.
    if (!XmlAustausch::speichern(pfad, exportDokument(hab_ids), &meldung)) {
        m_prompt.warning(meldung);
        return false;
    }
    m_prompt.info(kExportFertig);
    return true;
}

// A reader failure passes its message through unchanged; only structural faults get kUngueltig as
// their first line.
HallenDatei HallenAustausch::pruefen(const XmlAustausch::Ergebnis& gelesen) {
    HallenDatei d;
    if (!gelesen.ok) {
        d.fehler = gelesen.fehler;
        return d;
    }
    try {
        const XmlElement& w = gelesen.wurzel;
        if (w.name != QStringLiteral("Ralivo"))
            fehler(w, QStringLiteral("Das Wurzelelement ist nicht Ralivo."));
        std::set<int> schluessel;
        // Only direct HalleDaten children are read; other children of the root are ignored.
        for (const XmlElement* hd : kinder(w, QStringLiteral("HalleDaten"))) {
            HallenImportDaten z = halleDatenPruefen(*hd);
            // Two HalleDaten with the same hab_id would make the choice in importieren ambiguous,
            // so the whole file is refused.
            if (!schluessel.insert(z.hab_id).second)
                fehler(*hd, QStringLiteral("hab_id ") + QString::number(z.hab_id) +
                                QStringLiteral(" kommt mehrfach vor."));
            d.zeilen.push_back(std::move(z));
        }
        if (d.zeilen.empty())
            fehler(w, QStringLiteral("Kein Element HalleDaten."));
    } catch (const Fehler& f) {
        // Any fault discards the lines already checked, so a HallenDatei with ok false never holds
        // lines.
        d.zeilen.clear();
        d.fehler = kUngueltig + QLatin1Char('\n') + f.text;
        return d;
    }
    d.ok = true;
    return d;
}

HallenDatei HallenAustausch::laden(const QString& pfad) {
    return pruefen(XmlAustausch::laden(pfad));
}

std::optional<QStringList>
HallenAustausch::importieren(const HallenDatei& datei, const std::vector<int>& hab_ids,
                             const std::function<void(const QString&)>& statusText) {
    // The lines keep file order, not the order of hab_ids, and a key listed twice still imports
    // its line once.
    std::vector<const HallenImportDaten*> auswahl;
    for (const HallenImportDaten& z : datei.zeilen)
        if (std::find(hab_ids.begin(), hab_ids.end(), z.hab_id) != hab_ids.end())
            auswahl.push_back(&z);
    // Every requested key must exist in the file, and a missing one stops the import before the
    // transaction starts. A HallenDatei with ok false has no lines, so any key fails here.
    for (int k : hab_ids)
        if (std::none_of(datei.zeilen.begin(), datei.zeilen.end(),
                         [k](const HallenImportDaten& z) { return z.hab_id == k; })) {
            m_prompt.warning(QStringLiteral("Hallenaufbau ") + QString::number(k) +
                             QStringLiteral(" ist in der Datei nicht vorhanden!"));
            return std::nullopt;
        }

    QStringList status;
    // The callback sees each text at once, even in a run that fails later; the list itself is
    // returned only after the commit.
    auto melden = [&](const QString& text) {
        status << text;
        if (statusText)
            statusText(text);
    };
    bool fertig = false;
    try {
        WriteScope tx(m_db, m_prompt);
        TDM tdm(tx);
        // One sequence per table, so keys within this import follow each other without querying
        // again.
        Schluesselfolge anschriften(tdm, QStringLiteral("name"), QStringLiteral("n_id"), kDeckeAnschrift);
        Schluesselfolge hallen(tdm, QStringLiteral("zd_halle"), QStringLiteral("ha_id"), kDeckeHalle);
        Schluesselfolge aufbauten(tdm, QStringLiteral("zd_hallenaufbau"), QStringLiteral("hab_id"),
                                  kDeckeHalle);
        Schluesselfolge tischSchluessel(tdm, QStringLiteral("zd_tische"), QStringLiteral("ts_id"),
                                        kDeckeTisch);
        Query tischNeu = m_db.prepare(QStringLiteral(
            "INSERT INTO zd_tische (ts_id, hab_id, ti_nr, ti_x, ti_y, ti_hq, ti_sperre, ti_srz, "
            "ti_srz_user, ti_srz_status) VALUES (:t, :a, :n, :x, :y, :q, :s, :o, :u, :st)"));
        for (const HallenImportDaten* z : auswahl) {
            // Built anew for each line; it maps the file's n_id to the one used in the database.
            TFeldInfoListe uebersetzt;
            auto text = [](const XmlElement& e, const QString& a) { return Utils::feldText(e.wert(a)); };
            if (z->hatName) {
                const XmlElement& n = z->name;
                // An address counts as existing when name, first name, town, street and account
                // all match; the lowest n_id is used.
                const QVariant gefunden = m_db.scalar(
                    QStringLiteral(
                        "SELECT n_id FROM name WHERE name = :na AND vorname = :vn AND ort = :o AND "
                        "strasse = :s AND konto = :k ORDER BY n_id"),
                    {{QStringLiteral(":na"), text(n, "name")},
                     {QStringLiteral(":vn"), text(n, "vorname")},
                     {QStringLiteral(":o"), text(n, "ort")},
                     {QStringLiteral(":s"), text(n, "strasse")},
                     {QStringLiteral(":k"), text(n, "konto")}});
                int n_id = 0;
                if (gefunden.isValid()) {
                    n_id = gefunden.toInt();
                } else {
                    // When no key can be allocated, the function returns without commit.
                    const std::optional<int> neu = anschriften.naechster();
                    if (!neu)
                        return std::nullopt;
                    n_id = *neu;
                    Binds b{{QStringLiteral(":id"), n_id}};
                    QStringList platz;
                    for (const QString& s : kNameTexte) {
                        platz << QLatin1Char(':') + s;
                        b.emplace_back(QLatin1Char(':') + s, text(n, s));
                    }
                    m_db.exec(QStringLiteral("INSERT INTO name (") + kNameSpalten +
                                  QStringLiteral(") VALUES (:id, ") + platz.join(QStringLiteral(", ")) +
                                  QLatin1Char(')'),
                              b);
                    melden(QStringLiteral("Insert Anschrift ") + text(n, "name") + QStringLiteral(", ") +
                           text(n, "vorname"));
                }
                // Records that the file's n_id stands for this n_id in the database, so the hall
                // below is linked to it.
                uebersetzt.eintragen(QStringLiteral("n_id"), n.wert(QStringLiteral("n_id")).trimmed(), n_id);
            }
            const XmlElement& h = z->halle;
            const int n_id =
                uebersetzt.aktuell(QStringLiteral("n_id"), h.wert(QStringLiteral("n_id")).trimmed());
            // A hall is reused when one has the same address key and ha_lokal1; ha_lokal2 is
            // neither compared nor updated.
            const QVariant halle = m_db.scalar(
                QStringLiteral(
                    "SELECT ha_id FROM zd_halle WHERE n_id = :n AND ha_lokal1 = :l ORDER BY ha_id"),
                {{QStringLiteral(":n"), n_id}, {QStringLiteral(":l"), text(h, "ha_lokal1")}});
            int ha_id = 0;
            if (halle.isValid()) {
                ha_id = halle.toInt();
            } else {
                const std::optional<int> neu = hallen.naechster();
                if (!neu)
                    return std::nullopt;
                ha_id = *neu;
                m_db.exec(QStringLiteral("INSERT INTO zd_halle (ha_id, n_id, ha_lokal1, ha_lokal2) "
                                         "VALUES (:h, :n, :l1, :l2)"),
                          {{QStringLiteral(":h"), ha_id},
                           {QStringLiteral(":n"), n_id},
                           {QStringLiteral(":l1"), text(h, "ha_lokal1")},
                           {QStringLiteral(":l2"), text(h, "ha_lokal2")}});
                melden(QStringLiteral("Insert Halle ") + text(h, "ha_lokal1"));
            }
            const XmlElement& a = z->aufbau;
            // Every imported layout is new, even when an equal one exists; " importiert" is
            // appended to its name to tell it apart.
            const std::optional<int> hab_id = aufbauten.naechster();
            if (!hab_id)
                return std::nullopt;
            // pruefen already checked ha_x as plain digits, so toInt gets a clean number; ha_y is
            // the value the checker may have enlarged.
            m_db.exec(
                QStringLiteral("INSERT INTO zd_hallenaufbau (hab_id, ha_id, hab_bez, ha_x, ha_y, ha_url) "
                               "VALUES (:a, :h, :b, :x, :y, :u)"),
                {{QStringLiteral(":a"), *hab_id},
                 {QStringLiteral(":h"), ha_id},
                 {QStringLiteral(":b"), text(a, "hab_bez") + QStringLiteral(" importiert")},
                 {QStringLiteral(":x"), a.wert(QStringLiteral("ha_x")).trimmed().toInt()},
                 {QStringLiteral(":y"), z->ha_y},
                 {QStringLiteral(":u"), text(a, "ha_url")}});
            melden(QStringLiteral("Insert Hallenaufbau ") + text(a, "hab_bez"));
            // Each table gets a fresh ts_id and the new hab_id; the file's ts_id and hab_id are
            // dropped.
            for (const XmlElement& t : z->tische) {
                const std::optional<int> ts_id = tischSchluessel.naechster();
                if (!ts_id)
                    return std::nullopt;
                auto zahlWert = [&](const char* s) {
                    // An absent ti_sperre or ti_srz gives 0 here, the same default the checker
                    // accepted.
                    return t.wert(QString::fromLatin1(s)).trimmed().toInt();
                };
                tischNeu
                    .bind({{QStringLiteral(":t"), *ts_id},
                           {QStringLiteral(":a"), *hab_id},
                           {QStringLiteral(":n"), zahlWert("ti_nr")},
                           {QStringLiteral(":x"), zahlWert("ti_x")},
                           {QStringLiteral(":y"), zahlWert("ti_y")},
                           {QStringLiteral(":q"), zahlWert("ti_hq")},
                           {QStringLiteral(":s"), zahlWert("ti_sperre")},
                           {QStringLiteral(":o"), zahlWert("ti_srz")},
                           {QStringLiteral(":u"), sqlText(t.wert(QStringLiteral("ti_srz_user")))},
                           {QStringLiteral(":st"), sqlText(t.wert(QStringLiteral("ti_srz_status")))}})
                    .exec();
                melden(QStringLiteral("Insert Tisch Nr. ") + QString::number(zahlWert("ti_nr")));
            }
        }
        // Only this commit makes the import visible; every return above leaves the scope without
        // it.
        tx.commit();
        fertig = true;
    } catch (const DbError& e) {
        m_prompt.warning(QStringLiteral("Der Import der Sporthallen ist fehlgeschlagen, es wurde nichts "
                                        "übernommen:\n") +
                         QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    if (!fertig)
        return std::nullopt;
    m_prompt.info(kImportFertig);
    return status;
}

} // namespace ralivo
