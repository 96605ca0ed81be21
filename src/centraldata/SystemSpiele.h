#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

// Layout of a knockout match in the printed bracket.
struct LayoutDaten {
    int page = 1;
    int page2 = 1;
    int row = 0;
    int column = 0;
    int len = 0;
    int rand = 1; // 0 "links", 1 "rechts"
    int sieger = 0;
    int hq = 0; // 0 "hoch", 1 "quer"
    bool operator==(const LayoutDaten&) const = default;
};

struct SpielZeile {
    int sp_id = 0;
    int rd_id = 0;
    int sp_idgv1 = 0;
    int gv1 = 0;
    int sp_idgv2 = 0;
    int gv2 = 0;
    int platz = 0;
    std::optional<LayoutDaten> layout;
};

// One side of a match as the editor takes it: gv 0 a start position, 1 the winner and 2 the
// loser of match wert. gv -1 for an entry that is none of these; text is the entry as
// typed, for the message.
struct SpielQuelle {
    int gv = 0;
    std::optional<int> wert;
    QString text;
};

// What "Spiel Rangliste Neu/Ändern" (oben/unten = "Spieler A"/"Spieler B") and
// "Spiel KO-System Neu/Ändern" edit; an empty field is a missing entry.
struct SpielEingabe {
    SpielQuelle oben;
    SpielQuelle unten;
    std::optional<int> seite;
    std::optional<int> zeile;
    std::optional<int> spalte;
    std::optional<int> laenge;
    std::optional<int> bisSeite;
    std::optional<int> platz;
    int rand = 1;
    int sieger = 0;
    int hq = 0;
};

// A match as the system listing shows it, with where its winner and loser go ("sp_id/1",
// "sp_id/2" or "-").
struct AblaufZeile {
    int rd_nr = 0;
    QString rd_bez;
    SpielZeile spiel;
    QString gewinnerNach;
    QString verliererNach;
};

// The matches of the playing systems: lists, new, change, delete and their numbering.
class SystemSpiele {
  public:
    SystemSpiele(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // The matches of a round by sp_id, with their layout rows.
    std::vector<SpielZeile> liste(int rd_id);
    // All matches of a system by sp_id: the choice of feeding matches in the knockout editor.
    std::vector<SpielZeile> systemListe(int sy_id);
    std::optional<SpielZeile> lesen(int sp_id);
    // Every match of a system by round number and sp_id; nullopt (after the message) for an
    // unknown system.
    std::optional<std::vector<AblaufZeile>> ablauf(int sy_id);

    // The number a new match of the round gets: the largest of the round + 1, or the first
    // of the round. nullopt (after the message) when the round is full.
    std::optional<int> naechsteNummer(int rd_id, Prompt& prompt);

    // The editor's values for an existing match.
    static SpielEingabe eingabe(const SpielZeile& s);

    std::optional<int> neu(int rd_id, const SpielEingabe& e);
    bool aendern(int sp_id, const SpielEingabe& e);
    // Asks first; deletes the match with its layout row.
    bool loeschen(int sp_id);

  private:
    struct Kontext {
        int rd_id = 0;
        int rd_nr = 0;
        int sy_id = 0;
        int sy_typ = 0;
        int sy_gr = 0;
    };
    std::optional<Kontext> kontext(int rd_id);
    bool pruefen(const Kontext& k, const SpielEingabe& e);
    bool pruefeQuelle(const Kontext& k, const SpielQuelle& q, const QString& label);
    bool verwendet(int sy_id);
    void schreibeLayout(int sp_id, const SpielEingabe& e, std::optional<int> sv_id);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
