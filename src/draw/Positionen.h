#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;
struct DrawStand;
struct DrawPosition;

// A start position as the position list and ralivo-cli show it.
struct AuslosungsZeile {
    int syf_id = 0, grnr = 0, posnr = 0, amkd_id = 0, sperre = 0, auswahl = 0;
    QString teilnehmer; // "Name, Vorname", pairs joined by " - ", a bye "-------Freilos-------"
    QString verein;     // club key, pairs "v1/v2"
    QString wertung;    // the rating as stored
};

// Which of the paired buttons the tab shows for the selected position or participant.
struct PositionsKnoepfe {
    bool sperren = true, entsperren = false; // "Sp&ieler sperren" / "Sp&ieler entsperren"
    bool ausserKonkurrenz = true,
         inKonkurrenz = false; // "Spieler a&usser Konkurrenz" / "Sp&ieler in Konkurrenz"
    bool entfernen = true;     // "Spieler lösc&hen"
};

// The manual operations on the positions of a draw. Each refusal and question is the
// program's; changes of more than one statement run in one write.
class Positionen {
  public:
    Positionen(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    static QString freilosText() { return QStringLiteral("-------Freilos-------"); }
    std::vector<AuslosungsZeile> liste(int al_id);

    // "Spieler &zuordnen": a participant of the list of unplaced ones to a position; on an
    // active draw only to a free one.
    bool zuordnen(int al_id, int grnr, int posnr, int amkd_id);
    // "Spieler lösc&hen".
    bool entfernen(int al_id, int grnr, int posnr);
    // "Spieler &tauschen", first click: "Gr. " + group + " " + participant.
    std::optional<QString> tauschAnzeige(int al_id, int grnr, int posnr);
    // Second click: exchanges the participants only; lock and marker stay with the position.
    bool tauschen(int al_id, int grnr, int posnr, int grnr2, int posnr2);
    // "Gr&uppe Spieler löschen" (round robin, Swiss) and "Alle Spieler l&öschen", asked first.
    bool gruppeLeeren(int al_id, int grnr);
    bool alleLeeren(int al_id);
    // "&Freilos setzen" / "Freil&os löschen".
    bool freilos(int al_id, int grnr, int posnr, bool setzen);
    // "Sp&ieler sperren" / "Sp&ieler entsperren", with the match statuses and fstat.
    bool sperren(int al_id, int grnr, int posnr, bool sperren);
    // "Spieler a&usser Konkurrenz" / "Sp&ieler in Konkurrenz".
    bool ausserKonkurrenz(int al_id, int grnr, int posnr, bool ausser);
    // "&KO Auslosung setzen" / "&KO Auslosung entfernen": the participant's marker in the draw
    // this knockout draw depends on.
    bool koAuswahl(int al_id, int amkd_id, bool setzen);

    // A locked position offers unlocking, one out of competition offers bringing it back.
    // Right after "&Auslosen &Rückgängig" no single position is removed: the undo has just
    // freed what the run placed.
    static PositionsKnoepfe knoepfe(int sperre, bool nachRueckgaengig = false);
    // "&KO Auslosung setzen" for a marker 0 or 3 in the draw depended on, "&KO Auslosung
    // entfernen" for 1 or 5.
    static bool koAuswahlSetzbar(int auswahl) { return auswahl == 0 || auswahl == 3; }
    static bool koAuswahlEntfernbar(int auswahl) { return auswahl == 1 || auswahl == 5; }
    // "&Auslosen Gruppe in KO" is enabled while the participant's group in the draw depended
    // on has a position selected for the knockout draw.
    bool gruppeInKoMoeglich(int al_id, int amkd_id);

  private:
    enum Art { Rg = 1, Ko = 2, Ch = 4 };
    // The draw when it is there, of one of the kinds, and (unless allowed) not active.
    std::optional<DrawStand> draw(Prompt& p, int al_id, int arten, bool aktivErlaubt);
    const DrawPosition* position(Prompt& p, const DrawStand& s, int grnr, int posnr);
    bool imEinsatz(const DrawPosition& pos);
    void statusSetzen(const DrawStand& s, const DrawPosition& pos, bool sperren);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
