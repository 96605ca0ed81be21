#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace ralivo {

class Db;
class Prompt;

struct GebietDaten {
    int g_id = 0;
    QString gebiet;
    QString abkz;
    int gu_id = 0;
};

// A node of the region tree. The root stands for no region row (g_id 0).
struct GebietKnoten {
    int g_id = 0;
    QString text; // name + " [" + abbreviation + "]"; the root "Tischtennis Regionen"
    std::vector<GebietKnoten> kinder;
};

// The region tree: reading it, the subtree lists and the region commands.
class Gebiete {
  public:
    static const QString kWurzelText;

    Gebiete(Db& db, Prompt& prompt) : m_db(db), m_prompt(prompt) {}

    // The whole tree below the root, built from the parent value of the first region row.
    GebietKnoten GebietInit();
    // Ids of the subtree of g_id: descendants depth first, then g_id itself.
    std::vector<int> gidwert(int g_id);
    // The comma list the club list takes ("3,4,1").
    static QString gidListe(const std::vector<int>& ids);

    static QString knotenText(const QString& gebiet, const QString& abkz);
    static bool prf_GebietAnf(const QString& knotenText);
    // Region of a node, found by its name (the text before " ["); nullopt for the root
    // and for names that no region carries.
    std::optional<int> gebiet_id(const QString& knotenText);
    // Whether a region of that name exists, compared as it would be stored (trimmed, at
    // most 40 characters); shows "Das gleiche Gebiet existiert schon." when it does.
    bool Gleichgebiet(const QString& name);

    std::optional<GebietDaten> lesen(int g_id);
    // All regions by name: the region lookup of the club window.
    std::vector<GebietDaten> alle();
    bool hatVereine(int g_id);

    // False, after the message, when the text holds "[" or "]": they would break the
    // node texts. The edit window asks it for every typed key.
    bool eingabeErlaubt(const QString& text);

    // New region below gu_id (0: a top-level region). Its key, or nullopt after a message.
    // Name and abbreviation are stored trimmed and cut to 40 and 10 characters.
    std::optional<int> neu(int gu_id, const QString& gebiet, const QString& abkz);
    bool aendern(int g_id, const QString& gebiet, const QString& abkz);
    // Asks before deleting; false when refused or cancelled.
    bool loeschen(int g_id);

  private:
    bool pruefeFelder(const QString& gebiet, const QString& abkz);
    bool gleichgebietPruefen(const QString& name, Prompt& prompt);

    Db& m_db;
    Prompt& m_prompt;
};

} // namespace ralivo
