#pragma once

#include "centraldata/SystemSpiele.h"

#include "widgets/Dialog.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ralivo {

class Db;

// "Spiel Rangliste Neu/Ändern" (two start positions) and "Spiel KO-System Neu/Ändern"
// (per side a start position or the winner/loser of a match, and the bracket layout).
class SpielDialog : public Dialog {
    Q_OBJECT
  public:
    // sy_typ 2 for the knockout editor; its feeding matches are those of sy_id.
    SpielDialog(Db& db, Prompt& prompt, int sy_id, int sy_typ, QWidget* parent = nullptr);

    // Modal; the new sp_id or nullopt.
    std::optional<int> neu(int rd_id);
    // Modal; true when the match was changed.
    bool aendern(const SpielZeile& s);

  protected:
    bool speichern() override;

  private:
    struct Seite {
        QComboBox* art = nullptr; // "aus Spiel"
        QLineEdit* position = nullptr;
        QComboBox* spiel = nullptr;
    };
    Seite seite(int nr);
    void artGewaehlt(const Seite& s);
    void zeigen(const Seite& s, const SpielQuelle& q);
    SpielQuelle quelle(const Seite& s) const;

    SystemSpiele m_spiele;
    bool m_ko;
    int m_rd_id = 0;
    int m_sp_id = 0;
    std::optional<int> m_ergebnis;
    Seite m_oben;
    Seite m_unten;
    QLineEdit* m_seite = nullptr;
    QComboBox* m_format = nullptr;
    QLineEdit* m_zeile = nullptr;
    QLineEdit* m_spalte = nullptr;
    QLineEdit* m_laenge = nullptr;
    QLineEdit* m_bisSeite = nullptr;
    QComboBox* m_rand = nullptr;
    QCheckBox* m_sieger = nullptr;
    QLineEdit* m_platz = nullptr;
};

} // namespace ralivo
