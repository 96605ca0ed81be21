#pragma once

#include "tournament/Anmeldungen.h"
#include "widgets/Dialog.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;

// "Suchen nach Spieler/Verein": players not yet registered in the tournament and clubs.
// It only chooses; what follows a choice (new player, new club, the registration) is the
// caller's.
class SucheDialog : public Dialog {
    Q_OBJECT
  public:
    enum class Modus { Spieler, Verein, Weiter };
    enum class Ende { Abbruch, Uebernehmen, NeuerSpieler, NeuerVerein };
    struct Wahl {
        Ende ende = Ende::Abbruch;
        int sl_id = 0;
        int v_id = 0;
    };
    // At most this many rows per list: typing narrows them.
    static constexpr int kGrenze = 500;

    SucheDialog(Db& db, Prompt& prompt, int t_id, QWidget* parent = nullptr);

    // Modal. Weiter: the players of club v_id.
    Wahl suchen(Modus modus, const QString& text, int v_id = 0);

    QLineEdit* feld() const { return m_feld; }
    QTableView* spielerListe() const { return m_spielerListe; }
    QTableView* vereinListe() const { return m_vereinListe; }
    QPushButton* uebernehmenKnopf() const { return m_uebernehmen; }
    QPushButton* neuerSpielerKnopf() const { return m_neuerSpieler; }
    QPushButton* neuerVereinKnopf() const { return m_neuerVerein; }
    QLabel* vereinLabel() const { return m_vereinLabel; }

  private:
    void lesen();
    void spielerGewechselt();
    void vereinGewechselt();
    void beenden(Ende ende);
    int gewaehlterSpieler() const;
    int gewaehlterVerein() const;

    Db& m_db;
    Anmeldungen m_dienst;
    int m_t_id = 0;
    Modus m_modus = Modus::Spieler;
    int m_festerVerein = 0;
    Wahl m_wahl;
    std::vector<SuchSpieler> m_spieler;
    std::vector<SuchVerein> m_vereine;

    QLineEdit* m_feld = nullptr;
    ListenModell* m_spielerModell = nullptr;
    QTableView* m_spielerListe = nullptr;
    ListenModell* m_vereinModell = nullptr;
    QTableView* m_vereinListe = nullptr;
    QLabel* m_vereinLabel = nullptr;
    QLabel* m_spielerAnzahl = nullptr;
    QLabel* m_vereinAnzahl = nullptr;
    QPushButton* m_uebernehmen = nullptr;
    QPushButton* m_neuerSpieler = nullptr;
    QPushButton* m_neuerVerein = nullptr;
};

} // namespace ralivo
