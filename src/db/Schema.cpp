/*
 * Declares every table the program's databases hold, as a list of TableDef values built once and
 * searched by name. Each table gives its columns, the columns to index and, optionally, columns to
 * index as unique; only sb_tischbelegung has any. The helpers K, I, S and M set a column's type,
 * key flag and default, while up, silent and widened mark columns added by later steps or once
 * narrower. Dialect turns these definitions into CREATE statements, leaving out the stepped
 * columns when it builds a legacy table. Lookups of tables and columns ignore case and return
 * pointers into the static list.
 */
#include "db/Schema.h"

namespace ralivo {

// Linear search ignoring case. The pointer points into this TableDef's columns and is nullptr when
// no column matches.
const ColumnDef* TableDef::column(const QString& name) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {

// Integer and text columns default to 0 and '': many inserts name only a few columns
// and the rest must read as "none", never as NULL.
ColumnDef K(const char* name) {
    // Integer primary key with no default; Dialect writes it as INTEGER PRIMARY KEY.
    return {name, ColumnDef::Type::Integer, 0, true, {}, 0, 0};
}
ColumnDef I(const char* name, const char* dflt = "0") {
    // The default is SQL text: I("tn_spieldauer", "3600") is written DEFAULT 3600, and
    // I("qz_user"-style) calls without a default get DEFAULT 0.
    return {name, ColumnDef::Type::Integer, 0, false, dflt, 0, 0};
}
ColumnDef S(const char* name, int width = 0) {
    // Width 0 gives a plain VARCHAR, as for S("gebiet"); S("verein_lg", 80) becomes VARCHAR(80).
    // The default is always the empty string literal.
    return {name, ColumnDef::Type::Text, width, false, "''", 0, 0};
}
ColumnDef M(const char* name) {
    // Memo columns become TEXT, with no width, and also default to ''.
    return {name, ColumnDef::Type::Memo, 0, false, "''", 0, 0};
}
ColumnDef up(ColumnDef c, int step) {
    // A positive step ties the column to that numbered step: a legacy CREATE TABLE leaves it out,
    // as with ti_sperre at step 1 or tn_mkl at step 14.
    c.upgradeStep = step;
    return c;
}
// Columns added on open without a numbered step (upgradeStep < 0).
ColumnDef silent(ColumnDef c) {
    // Step -1 is not positive, so a legacy CREATE TABLE still includes the column.
    c.upgradeStep = -1;
    return c;
}
ColumnDef widened(ColumnDef c, int legacyWidth) {
    // Only a legacy CREATE TABLE uses this width: widened(S("blz", 15), 10) gives VARCHAR(10)
    // there and VARCHAR(15) everywhere else.
    c.legacyWidth = legacyWidth;
    return c;
}

// Called once, from Schema::tables; the order of tables here is the order tables() returns.
std::vector<TableDef> build() {
    // Each entry reads name, columns, indexed columns and, where given, unique columns. Every
    // indexed name becomes an ix_ index through Dialect::createIndexes, so it must name a column
    // of the same table. Tables without a K column, such as sy_freilose, rechklasse, rechdaten,
    // sb_tischbelegung and sb_optionen, get no primary key.
    return {
        // Central data: regions, clubs, addresses, players
        {"gebiet", {K("g_id"), S("gebiet"), S("abkz"), I("gu_id")}, {"gu_id"}},
        {"verein",
         {K("v_id"), S("vnr"), S("verein"), up(S("verein_lg", 80), 11), I("g_id"), I("n_id"), I("rg_id")},
         {"g_id", "n_id", "rg_id", "vnr"}},
        {"name",
         {K("n_id"), S("name"), S("vorname"), S("strasse"), S("plz"), S("ort"), S("telpr"), S("teldi"),
          S("handy"), S("fax"), S("faxdi"), S("email"), S("bank"), widened(S("blz", 15), 10),
          widened(S("konto", 40), 20)},
         {}},
        {"spieler",
         {K("sl_id"), S("name"), S("vorname"), S("gebdatum"), widened(S("spielnr", 20), 10),
          widened(S("cl_intnr", 20), 10), S("qttr"), I("ges_id"), I("v_id"), up(S("turlz", 80), 12)},
         {"v_id", "cl_intnr", "name"}},
        {"gtyp", {K("ges_id"), S("geschlecht")}, {}},

        // Halls and tables
        {"zd_halle", {K("ha_id"), I("n_id"), S("ha_lokal1"), S("ha_lokal2")}, {"n_id"}},
        {"zd_hallenaufbau",
         {K("hab_id"), I("ha_id"), S("hab_bez"), I("ha_x"), I("ha_y"), up(S("ha_url", 100), 8)},
         {"ha_id"}},
        {"zd_tische",
         {K("ts_id"), I("hab_id"), I("ti_nr"), I("ti_x"), I("ti_y"), I("ti_hq"), up(I("ti_sperre"), 1),
          up(I("ti_srz"), 9), up(S("ti_srz_user", 100), 9), up(S("ti_srz_status", 100), 9)},
         {"hab_id"}},

        // Playing systems
        {"sy_systeme", {K("sy_id"), S("sy_bez"), I("sy_gr"), I("sy_typ"), I("frl_id")}, {}},
        {"sy_freilose_typ", {K("frl_id"), S("frl_bez")}, {}},
        {"sy_freilose", {I("frl_id"), I("fr_nr"), I("fr_sort")}, {"frl_id"}},
        {"sy_runden", {K("rd_id"), I("sy_id"), I("rd_nr"), S("rd_bez")}, {"sy_id"}},
        {"sy_spiel",
         {K("sp_id"), I("rd_id"), I("sp_idgv1"), I("sp_idgv2"), I("gv1"), I("gv2"), I("platz")},
         {"rd_id", "sp_idgv1", "sp_idgv2"}},
        {"sy_visuell",
         {K("sv_id"), I("sp_id"), I("page"), I("page2"), I("row"), I("column"), I("len"), I("rand"),
          I("sieger"), I("hq")},
         {"sp_id"}},

        // Handicap tournaments
        {"vg_turnier", {K("vg_id"), S("vg_bez"), I("vg_typ")}, {}},
        {"vg_klasse", {K("vg_klid"), I("vg_id"), S("klasse"), I("stufe")}, {"vg_id"}},
        {"vg_punktwert",
         {K("vg_stid"), I("vg_klid1"), I("vg_klid2"), I("vg_wert")},
         {"vg_klid1", "vg_klid2"}},

        // Tournament setup
        {"turniere",
         {K("t_id"), S("tur_bez"), S("stgmax"), S("wkz"), S("ng"), I("v_id"), S("cl_tournament"),
          I("tn_abtisch", "1"), I("tn_beginntisch", "1"), I("tn_srz"), I("tn_spieldauer", "3600"),
          I("tn_jobclear", "30"), up(I("tn_mkl"), 14), S("tn_steuerung")},
         {"v_id"}},
        {"klassen", {K("kl_id"), I("t_id"), S("kl_bez"), I("vg_id")}, {"t_id"}},
        {"konkurrenz",
         {K("kn_id"), I("kl_id"), S("kn_bez"), S("kn_abkz"), S("stg"), I("typ"), S("startdatetime"),
          S("cl_agegroup"), up(I("geschlecht"), 2), up(S("b_stichtag", 10), 2), up(S("e_stichtag", 10), 2),
          up(I("b_ttr"), 2), up(I("e_ttr"), 2), I("klstat")},
         {"kl_id"}},
        {"ktyp", {K("knz_id"), S("konku")}, {}},
        {"kriterium", {K("kr_id"), I("t_id"), S("kr_bez"), I("stufe")}, {"t_id"}},
        {"tk_turnierhallen",
         {K("th_id"), I("t_id"), I("hab_id"), I("ra_x", "4"), I("ra_y", "4")},
         {"t_id", "hab_id"}},

        // Registration
        {"anmeldung",
         {K("am_id"), I("t_id"), I("v_id"), I("sl_id"), S("stnr"), S("qttr"), I("anwesend"), I("nachmeld"),
          I("zdg_id"), I("start")},
         {"t_id", "sl_id", "v_id"}},
        {"amklasse",
         {K("amk_id"), I("am_id"), I("kn_id"), I("am_id2"), I("amd_id"), I("vg_klid"), I("rech_id"),
          I("fstat")},
         {"am_id", "kn_id", "amd_id", "rech_id"}},
        {"amkriterium", {K("amr_id"), I("am_id"), I("stufe"), S("kr_wert")}, {"am_id"}},
        {"zd_gebiete", {K("zdg_id"), S("zd_gebiet")}, {"zd_gebiet"}},
        {"amdoppel",
         {K("amd_id"), I("kn_id"), I("am_id1"), I("am_id2"), I("vg_klid"), S("dqttr")},
         {"kn_id", "am_id1", "am_id2"}},
        {"am_sr",
         {K("sr_id"), I("t_id"), I("n_id"), I("status"), I("srti"), I("srkn"), I("erg_id")},
         {"t_id", "n_id"}},

        // Entry fees
        {"ambuchung",
         {K("rech_id"), S("sollsum"), S("istsum"), S("rabatt"), S("gebuehr"), I("rechdatum"), I("buchdatum"),
          I("status"), I("typ"), M("info")},
         {}},
        {"rechklasse",
         {I("v_id"), I("user_id"), I("am_id"), I("kn_id"), I("list_id"), I("list_knid"), I("status")},
         {"user_id", "v_id"}},
        {"rechdaten",
         {I("rech_id"), I("user_id"), I("v_id"), S("spieler"), S("klassen"), S("stg"), S("ng"),
          S("rechdatum"), silent(I("t_id")), silent(I("am_id"))},
         {"user_id", "v_id"}},

        // Draw
        {"al_conf",
         {K("al_id"),         I("kn_id"),       S("al_bez"),     I("alanz"),  I("sy_typ"), I("altyp"),
          up(I("al_anw"), 6), I("al_freigabe"), I("al_betrieb"), I("turopt"), I("tiopt"),  I("sropt"),
          I("kohoehe"),       I("kobr"),        I("kosicht"),    I("sglopt"), I("sglep"),  I("sgldp"),
          I("srzopt"),        I("srzdr"),       I("gse")},
         {"kn_id", "altyp"}},
        {"al_systemfeld",
         {K("syf_id"), I("al_id"), I("grnr"), I("granz"), I("sy_id"), up(I("ab_platz", "1"), 7)},
         {"al_id"}},
        {"al_starterfeld",
         {K("stf_id"), I("syf_id"), I("posnr"), I("amkd_id"), I("sperre"), I("auswahl"), I("grnr"),
          I("platz")},
         {"syf_id", "amkd_id"}},

        // Game operation
        {"sb_ergebnisse",
         {K("erg_id"), I("syf_id"),    I("sp_id"),        I("sp1"),        I("sp2"),    I("ts_idplan"),
          I("ts_id"),  S("spielzeit"), S("spielbeginn"),  I("spieldauer"), I("sr_id"),  I("sr_typ"),
          I("status"), I("user_id"),   up(I("speak"), 5), I("sg"),         I("sv"),     S("s1"),
          S("s2"),     S("s3"),        S("s4"),           S("s5"),         S("s6"),     S("s7"),
          I("gsp"),    I("vsp"),       I("gse"),          I("simulation"), I("vg_wert")},
         {"syf_id", "status", "ts_id"}},
        // One match per table and one table per match, whatever two workstations do at once.
        {"sb_tischbelegung",
         {I("ts_id"), I("erg_id"), I("syf_id"), I("kn_id"), I("typ"), I("amid11"), I("amid12"), I("amid21"),
          I("amid22"), S("spn1"), S("spn2")},
         {},
         {"ts_id", "erg_id"}},
        {"sb_srpool",
         {K("srp_id"), I("am_id"), I("syf_id"), I("kn_id"), I("erg_id"), I("status")},
         {"am_id", "erg_id"}},
        {"sb_jobsteuerung",
         {K("job_id"), I("user_id"), S("ip"), I("aktion_id"), I("erg_id"), I("t_id"), I("status"),
          S("angelegt"), S("start"), S("ausgefuehrt"), up(S("satzerg", 80), 10)},
         {"t_id", "user_id"}},
        {"sb_spielsteuerung",
         {K("tst_id"), I("t_id"), I("al_id"), I("syf_id"), I("rd_id"), I("erg_id"), I("ts_id"), I("sort"),
          I("aktiv"), I("utst_id"), I("utst_fertig"), S("spielzeit")},
         {"t_id", "al_id"}},
        {"sb_optionen", {I("al_id"), I("opttyp"), I("ts_id"), I("kn_id"), I("sr_id")}, {"al_id", "sr_id"}},
        {"sb_tabellen",
         {K("tb_id"),  I("syf_id"), I("al_id"), I("platz"), I("sort"),       I("sperre"),     S("starter"),
          S("verein"), S("gebiet"), S("stnr"),  I("bg"),    I("bv"),         I("gw"),         I("tg"),
          I("tv"),     I("vl"),     I("sg"),    I("sv"),    up(I("bhz"), 4), up(I("fbhz"), 4)},
         {"syf_id", "al_id"}},

        // Workstations
        {"qz_user",
         {K("user_id"), S("ip"), I("status"), I("aktturnier"), up(I("tcp_port", "51120"), 3),
          up(I("tcp_server"), 3)},
         {"ip"}},
    };
}

} // namespace

namespace Schema {

// A function-local static, built on the first call under C++'s thread-safe initialisation and
// never changed afterwards. Pointers returned by table() and TableDef::column() therefore stay
// valid for the rest of the program.
const std::vector<TableDef>& tables() {
    static const std::vector<TableDef> t = build();
    return t;
}

// Linear search ignoring case, so "Turniere" finds turniere. Returns nullptr for a name that is
// not in the schema.
const TableDef* table(const QString& name) {
    for (const TableDef& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool hasTable(const QString& name) {
    return table(name) != nullptr;
}

// False for an unknown table as well as for an unknown column of a known table. Both names ignore
// case.
bool hasColumn(const QString& tableName, const QString& column) {
    const TableDef* t = table(tableName);
    return t && t->column(column);
}

} // namespace Schema
} // namespace ralivo
