#pragma once

#include "tournament/Doppel.h"

#include <QWidget>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace ralivo {

class Db;
class Prompt;
class StilModell;

// The "Doppel/Mixed" tab: players available for pairing and the pairs of one doubles
// competition.
class DoppelTab : public QWidget {
    Q_OBJECT
  public:
    enum Knopf { Neu, Partner1, Partner2, Loeschen, Starterliste, KeinPartner, AnzahlKnoepfe };
    struct Hooks {
        // Entries were added: the entry counts of the main tree follow.
        std::function<void()> baumNeu;
    };

    DoppelTab(Db& db, Prompt& prompt, Hooks hooks = {}, QWidget* parent = nullptr);

    // The tournament and the doubles competition to show (0: the first). Read now when
    // shown, else when it becomes shown.
    void zeigeTurnier(int t_id, int kn_id = 0);
    // The pair amd_id current, else the player am_id in the player list.
    void positionieren(int amd_id, int am_id);

    void neuesPaar();
    void partner1();
    void partner2();
    void paarLoeschen();
    void starterliste();
    void keinPartner();

    int konkurrenz() const;
    QComboBox* konkurrenzAuswahl() const { return m_konkurrenz; }
    QTableView* spielerListe() const { return m_spielerListe; }
    StilModell* spielerModell() const { return m_spielerModell; }
    QTableView* paarListe() const { return m_paarListe; }
    StilModell* paarModell() const { return m_paarModell; }
    QPushButton* knopf(Knopf k) const { return m_knoepfe[k]; }
    QLabel* spielerAnzahl() const { return m_spielerAnzahl; }
    QLabel* paarAnzahl() const { return m_paarAnzahl; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void laden();
    // Both lists again, each on its key, else on its old row clamped to the list.
    void lesen(int amd_id, int am_id, int spielerZeile, int paarZeile);
    void knoepfeSetzen();
    void partnerSetzen(int partner);
    int aktuellerSpieler() const;
    int aktuellesPaar() const;
    const DoppelPaar* paar(int amd_id) const;

    Db& m_db;
    Prompt& m_prompt;
    Hooks m_hooks;
    int m_t_id = 0;
    int m_kn_id = 0;
    bool m_veraltet = false;
    std::vector<DoppelSpieler> m_spieler;
    std::vector<DoppelPaar> m_paare;

    QComboBox* m_konkurrenz = nullptr;
    StilModell* m_spielerModell = nullptr;
    QTableView* m_spielerListe = nullptr;
    StilModell* m_paarModell = nullptr;
    QTableView* m_paarListe = nullptr;
    QLabel* m_spielerAnzahl = nullptr;
    QLabel* m_paarAnzahl = nullptr;
    QPushButton* m_knoepfe[AnzahlKnoepfe] = {};
};

} // namespace ralivo
