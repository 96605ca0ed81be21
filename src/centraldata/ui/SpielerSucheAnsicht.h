#pragma once

#include "centraldata/Spieler.h"

#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;
class Prompt;

// Finds players across all clubs as one types (name, first name, player number); a chosen
// hit is shown in its club.
class SpielerSucheAnsicht : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kGrenze = 200;

    SpielerSucheAnsicht(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Runs the search for the field's text again (after a change of the data).
    void suchen();

    QLineEdit* feld() const { return m_feld; }
    QTableView* liste() const { return m_liste; }
    ListenModell* modell() const { return m_modell; }
    QLabel* hinweis() const { return m_hinweis; }

  signals:
    void spielerGewaehlt(int v_id, int sl_id);

  private:
    void waehlen();

    Prompt& m_prompt;
    Spieler m_spieler;
    std::vector<SpielerTreffer> m_treffer;
    QLineEdit* m_feld = nullptr;
    QTableView* m_liste = nullptr;
    ListenModell* m_modell = nullptr;
    QLabel* m_hinweis = nullptr;
};

} // namespace ralivo
