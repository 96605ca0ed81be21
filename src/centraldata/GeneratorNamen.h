/*
 * Constant tables from which the generator picks entries by random index. The region, club,
 * address and player names are all assembled from these entries. Changing the order or the length
 * of any table changes what a given seed produces.
 */
#pragma once

#include <array>

// Name tables of the synthetic population: common German names, towns with postcode
// and dialling code, landscapes, streets and club kinds.
namespace ralivo::generator_namen {

// Surnames for players and address persons. Players are keyed by their index, which must stay
// below 2048 to fit the 11 bits it has in the uniqueness key.
inline constexpr std::array kNachnamen{
    "Müller",   "Schmidt",  "Schneider", "Fischer",    "Weber",     "Meyer",     "Wagner",     "Becker",
    "Schulz",   "Hoffmann", "Schäfer",   "Koch",       "Bauer",     "Richter",   "Klein",      "Wolf",
    "Schröder", "Neumann",  "Schwarz",   "Zimmermann", "Braun",     "Krüger",    "Hofmann",    "Hartmann",
    "Lange",    "Schmitt",  "Werner",    "Schmitz",    "Krause",    "Meier",     "Lehmann",    "Schmid",
    "Schulze",  "Maier",    "Köhler",    "Herrmann",   "König",     "Walter",    "Mayer",      "Huber",
    "Kaiser",   "Fuchs",    "Peters",    "Lang",       "Scholz",    "Möller",    "Weiß",       "Jung",
    "Hahn",     "Schubert", "Vogel",     "Friedrich",  "Keller",    "Günther",   "Frank",      "Berger",
    "Winkler",  "Roth",     "Beck",      "Lorenz",     "Baumann",   "Franke",    "Albrecht",   "Schuster",
    "Simon",    "Ludwig",   "Böhm",      "Winter",     "Kraus",     "Martin",    "Schumacher", "Krämer",
    "Vogt",     "Stein",    "Jäger",     "Otto",       "Sommer",    "Groß",      "Seidel",     "Heinrich",
    "Brandt",   "Haas",     "Schreiber", "Graf",       "Schulte",   "Dietrich",  "Ziegler",    "Kuhn",
    "Kühn",     "Pohl",     "Engel",     "Horn",       "Busch",     "Bergmann",  "Thomas",     "Voigt",
    "Sauer",    "Arnold",   "Wolff",     "Pfeiffer",   "Brinkmann", "Kessler",   "Lindner",    "Ernst",
    "Schütz",   "Brückner", "Haase",     "Kolb",       "Thiel",     "Reinhardt", "Rieger",     "Marx",
};

// Male first names. The player key stores the index in 11 bits, and the sex bit keeps an index
// here apart from the same index in the female table.
inline constexpr std::array kVornamenM{
    "Alexander", "Andreas",  "Bernd",   "Christian", "Daniel",   "David",   "Dennis",  "Dirk",   "Elias",
    "Felix",     "Finn",     "Florian", "Frank",     "Hans",     "Jan",     "Jens",    "Jonas",  "Jörg",
    "Julian",    "Jürgen",   "Kai",     "Klaus",     "Lars",     "Leon",    "Lukas",   "Malte",  "Manfred",
    "Marcel",    "Marco",    "Markus",  "Martin",    "Matthias", "Max",     "Michael", "Moritz", "Niklas",
    "Noah",      "Oliver",   "Patrick", "Paul",      "Peter",    "Philipp", "Ralf",    "René",   "Sascha",
    "Sebastian", "Stefan",   "Sven",    "Thomas",    "Tim",      "Tobias",  "Torsten", "Uwe",    "Volker",
    "Werner",    "Wolfgang", "Yannick", "Ben",       "Luca",     "Emil",
};

// Female first names, drawn for about 30 percent of players and 35 percent of address persons. The
// same 11-bit index limit applies as for the male table.
inline constexpr std::array kVornamenW{
    "Alina",     "Andrea",    "Angelika", "Anja",    "Anna",   "Annika",   "Barbara", "Birgit", "Carina",
    "Charlotte", "Christina", "Claudia",  "Daniela", "Doris",  "Elena",    "Emily",   "Emma",   "Eva",
    "Franziska", "Gabriele",  "Hannah",   "Heike",   "Ina",    "Jana",     "Jessica", "Julia",  "Karin",
    "Katharina", "Kerstin",   "Klara",    "Laura",   "Lea",    "Lena",     "Lina",    "Lisa",   "Marie",
    "Melanie",   "Mia",       "Monika",   "Nadine",  "Nicole", "Nina",     "Paula",   "Petra",  "Sabine",
    "Sandra",    "Sarah",     "Silke",    "Simone",  "Sophie", "Stefanie", "Susanne", "Tanja",  "Ursula",
    "Vanessa",   "Anke",      "Ute",      "Jasmin",  "Greta",  "Frieda",
};

// Postcode as an integer, so a leading zero is lost here and restored by padding to five digits.
// The dialling code is text and keeps its leading zero.
struct Ort {
    const char* name;
    int plz;
    const char* vorwahl;
};

// Towns feed club names, the names of level-2 and deeper regions, and addresses. A club's contact
// address uses the club's own town.
inline constexpr std::array<Ort, 96> kOrte{{
    {"Aachen", 52062, "0241"},
    {"Ahlen", 59227, "02382"},
    {"Arnsberg", 59755, "02932"},
    {"Augsburg", 86150, "0821"},
    {"Bamberg", 96047, "0951"},
    {"Bayreuth", 95444, "0921"},
    {"Bergheim", 50126, "02271"},
    {"Bielefeld", 33602, "0521"},
    {"Bocholt", 46395, "02871"},
    {"Bochum", 44787, "0234"},
    {"Bonn", 53111, "0228"},
    {"Bottrop", 46236, "02041"},
    {"Brühl", 50321, "02232"},
    {"Celle", 29221, "05141"},
    {"Coesfeld", 48653, "02541"},
    {"Darmstadt", 64283, "06151"},
    {"Detmold", 32756, "05231"},
    {"Dinslaken", 46535, "02064"},
    {"Dormagen", 41539, "02133"},
    {"Dorsten", 46282, "02362"},
    {"Dortmund", 44135, "0231"},
    {"Düren", 52349, "02421"},
    {"Düsseldorf", 40210, "0211"},
    {"Duisburg", 47051, "0203"},
    {"Emden", 26721, "04921"},
    {"Erfurt", 99084, "0361"},
    {"Erlangen", 91052, "09131"},
    {"Essen", 45127, "0201"},
    {"Euskirchen", 53879, "02251"},
    {"Flensburg", 24937, "0461"},
    {"Freiburg", 79098, "0761"},
    {"Fulda", 36037, "0661"},
    {"Fürth", 90762, "0911"},
    {"Gelsenkirchen", 45879, "0209"},
    {"Gießen", 35390, "0641"},
    {"Göttingen", 37073, "0551"},
    {"Gladbeck", 45964, "02043"},
    {"Goslar", 38640, "05321"},
    {"Gütersloh", 33330, "05241"},
    {"Hagen", 58095, "02331"},
    {"Hamm", 59065, "02381"},
    {"Hanau", 63450, "06181"},
    {"Heidelberg", 69117, "06221"},
    {"Heilbronn", 74072, "07131"},
    {"Herford", 32052, "05221"},
    {"Herne", 44623, "02323"},
    {"Hildesheim", 31134, "05121"},
    {"Hürth", 50354, "02233"},
    {"Ibbenbüren", 49477, "05451"},
    {"Ingolstadt", 85049, "0841"},
    {"Iserlohn", 58636, "02371"},
    {"Jena", 7743, "03641"},
    {"Kassel", 34117, "0561"},
    {"Kempten", 87435, "0831"},
    {"Kerpen", 50171, "02237"},
    {"Kiel", 24103, "0431"},
    {"Koblenz", 56068, "0261"},
    {"Köln", 50667, "0221"},
    {"Krefeld", 47798, "02151"},
    {"Landshut", 84028, "0871"},
    {"Leverkusen", 51373, "0214"},
    {"Lippstadt", 59555, "02941"},
    {"Lübeck", 23552, "0451"},
    {"Lüdenscheid", 58507, "02351"},
    {"Lünen", 44532, "02306"},
    {"Mainz", 55116, "06131"},
    {"Marl", 45768, "02365"},
    {"Meerbusch", 40667, "02132"},
    {"Minden", 32423, "0571"},
    {"Moers", 47441, "02841"},
    {"Mönchengladbach", 41061, "02161"},
    {"Münster", 48143, "0251"},
    {"Neuss", 41460, "02131"},
    {"Oberhausen", 46045, "0208"},
    {"Offenburg", 77652, "0781"},
    {"Oldenburg", 26122, "0441"},
    {"Osnabrück", 49074, "0541"},
    {"Paderborn", 33098, "05251"},
    {"Passau", 94032, "0851"},
    {"Pulheim", 50259, "02238"},
    {"Ratingen", 40878, "02102"},
    {"Recklinghausen", 45657, "02361"},
    {"Regensburg", 93047, "0941"},
    {"Remscheid", 42853, "02191"},
    {"Rheine", 48431, "05971"},
    {"Siegen", 57072, "0271"},
    {"Soest", 59494, "02921"},
    {"Solingen", 42651, "0212"},
    {"Trier", 54290, "0651"},
    {"Ulm", 89073, "0731"},
    {"Unna", 59423, "02303"},
    {"Velbert", 42551, "02051"},
    {"Viersen", 41747, "02162"},
    {"Witten", 58452, "02302"},
    {"Wuppertal", 42103, "0202"},
    {"Würzburg", 97070, "0931"},
}};

// Used for the level-1 regions as "Verband" plus the entry, abbreviated from its first three
// letters: "Bergisches Land" gives "V-BER". Repeated picks are numbered by eindeutig.
inline constexpr std::array kLandschaften{
    "Nord",        "Süd",
    "West",        "Ost",
    "Mitte",       "Rheinland",
    "Westfalen",   "Baden",
    "Pfalz",       "Hessen",
    "Franken",     "Schwaben",
    "Sachsen",     "Thüringen",
    "Saarland",    "Holstein",
    "Emsland",     "Eifel",
    "Sauerland",   "Allgäu",
    "Oberpfalz",   "Bergisches Land",
    "Münsterland", "Ostwestfalen",
};

// Streets for addresses, followed by a house number from 1 to 120.
inline constexpr std::array kStrassen{
    "Hauptstraße",  "Schulstraße",    "Gartenstraße",   "Bahnhofstraße", "Dorfstraße",      "Bergstraße",
    "Birkenweg",    "Lindenstraße",   "Kirchstraße",    "Waldstraße",    "Ringstraße",      "Schillerstraße",
    "Goethestraße", "Mühlenweg",      "Am Sportplatz",  "Rosenweg",      "Wiesenweg",       "Jahnstraße",
    "Feldstraße",   "Friedhofstraße", "Buchenweg",      "Eichenweg",     "Am Markt",        "Talstraße",
    "Poststraße",   "Parkstraße",     "Kastanienallee", "Ahornweg",      "Industriestraße", "Wilhelmstraße",
};

// kurz starts the short club name and lang starts the long one, for example "TSV Köln" and "Turn-
// und Sportverein Köln e.V.".
struct Vereinsart {
    const char* kurz;
    const char* lang;
};

// Each club draws one kind from this table.
inline constexpr std::array<Vereinsart, 10> kVereinsarten{{
    {"TTC", "Tischtennis-Club"},
    {"TTV", "Tischtennis-Verein"},
    {"TSV", "Turn- und Sportverein"},
    {"SV", "Sportverein"},
    {"TuS", "Turn- und Spielverein"},
    {"DJK", "Deutsche Jugendkraft"},
    {"SC", "Sportclub"},
    {"TV", "Turnverein"},
    {"SpVgg", "Spielvereinigung"},
    {"TTF", "Tischtennisfreunde"},
}};

// Additions for about a quarter of the clubs, placed after the kind in both names.
inline constexpr std::array kZusaetze{"Blau-Weiß", "Grün-Weiß", "Rot-Weiß", "Schwarz-Gelb", "1948",
                                      "1950",      "1962",      "Nord",     "Süd",          "West",
                                      "Ost",       "Germania",  "Borussia", "Eintracht"};

// Mail domains placed after the "@" of the generated e-mail addresses.
inline constexpr std::array kMaildienste{"t-online.de", "web.de", "gmx.de", "mail.de", "posteo.de"};

} // namespace ralivo::generator_namen
