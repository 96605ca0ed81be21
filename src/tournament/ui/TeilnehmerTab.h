#pragma once

#include "tournament/Anmeldungen.h"

#include <QWidget>
#include <functional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;
class StilModell;

// The "Teilnehmer" tab of the main window: the registrations of the tournament with
// their competitions and criteria, search, change, delete, presence and the lists.
class TeilnehmerTab : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        // Entry counts changed: the competition nodes of the main tree get these texts.
        std::function<void(const std::vector<BaumText>&)> baumTexte;
        // Double-click on a doubles entry: the "Doppel/Mixed" tab on its pair or player.
        std::function<void(int kn_id, int amd_id, int am_id)> zuDoppel;
        // "Schie&dsrichter": the umpire window; the button stays disabled without it.
        std::function<void()> schiedsrichter;
    };
    enum Knopf {
        Starterliste,
        Aendern,
        Loeschen,
        AnAbwesend,
        Zuruecksetzen,
        Check,
        SucheSpieler,
        SucheVerein,
        SucheDirekt,
        Teilnehmerliste,
        ClickTT,
        Schiedsrichter,
        ListeVereine,
        ListeVereineKonk,
        Import,
        SpielerStartgeld,
        VereinStartgeld,
        AnzahlKnoepfe
    };

    TeilnehmerTab(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent = nullptr);

    // The tournament, and the singles competition of the tree node it was reached from
    // (0: mode "Alle"). Read now when shown, else when it becomes shown.
    void zeigeTurnier(int t_id, int kn_id = 0);
    // Reads the list again and makes the registration am_id current (0: the first row).
    void lesen(int am_id = 0);

    // Commands of the buttons.
    void spielerSuchen();
    void vereinSuchen();
    void direktSuchen();
    void aendern();
    void loeschen();
    void anwesendUmschalten();
    void anwesendZuruecksetzen();
    void konkurrenzCheck();
    void starterliste();
    void teilnehmerliste();
    void listeVereine();
    void listeVereineKonkurrenz();
    // The fee window of the current registration's club: only this registration checked, or all.
    void startgeld(bool nurSpieler);
    // Sort 1 name, 2 club.
    void sortieren(int sort);

    int turnier() const { return m_t_id; }
    int sortierung() const { return m_sort; }
    bool nachKlasse() const;
    int aktuelleAnmeldung() const;
    std::vector<int> ausgewaehlteAnmeldungen() const;
    QTableView* liste() const { return m_liste; }
    StilModell* modell() const { return m_modell; }
    QTableView* meldungsListe() const { return m_meldungen; }
    StilModell* meldungsModell() const { return m_meldungModell; }
    QTableView* kriteriumsListe() const { return m_kriterien; }
    QPushButton* knopf(Knopf k) const { return m_knoepfe[k]; }
    QLineEdit* suchFeld() const { return m_such; }
    QRadioButton* alle() const { return m_alle; }
    QRadioButton* klasse() const { return m_klasse; }
    QComboBox* konkurrenzAuswahl() const { return m_konkurrenz; }
    QLabel* anzahl() const { return m_anzahl; }
    QLabel* sortText() const { return m_sortText; }
    QGroupBox* meldungenBox() const { return m_meldungenBox; }
    QGroupBox* kriterienBox() const { return m_kriterienBox; }
    // The fee box: "spieler" and "verein" rows as "title|SOLL|IST|saldo".
    QString startgeldBox(const QString& zeile) const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void laden();
    void modusGewechselt();
    void zeileGewechselt();
    void knoepfeSetzen();
    void startgeldZeigen();
    void meldungDoppelklick(int zeile);
    // The registration window for a chosen player; true when saved.
    bool anmelden(int sl_id, int v_id);
    // The search dialog and what follows its endings.
    void suchen(int modus, const QString& text, int v_id);
    void nachAenderung(int am_id);
    const AnmeldungZeile* zeile(int am_id) const;

    Db& m_db;
    Prompt& m_prompt;
    Hooks m_hooks;
    int m_t_id = 0;
    int m_kn_id = 0;
    int m_sort = 1;
    bool m_veraltet = false;
    bool m_laedt = false;
    std::vector<AnmeldungZeile> m_zeilen;
    std::vector<MeldungZeile> m_meldungZeilen;

    QLineEdit* m_such = nullptr;
    QPushButton* m_knoepfe[AnzahlKnoepfe] = {};
    StilModell* m_modell = nullptr;
    QTableView* m_liste = nullptr;
    QLabel* m_anzahl = nullptr;
    QLabel* m_sortText = nullptr;
    QButtonGroup* m_modus = nullptr;
    QRadioButton* m_alle = nullptr;
    QRadioButton* m_klasse = nullptr;
    QComboBox* m_konkurrenz = nullptr;
    QGroupBox* m_meldungenBox = nullptr;
    StilModell* m_meldungModell = nullptr;
    QTableView* m_meldungen = nullptr;
    QGroupBox* m_kriterienBox = nullptr;
    ListenModell* m_kriterienModell = nullptr;
    QTableView* m_kriterien = nullptr;
    QGroupBox* m_startgeldBox = nullptr;
    // Per row of the fee box: title, SOLL, IST, saldo.
    QLabel* m_startgeld[2][4] = {};
};

} // namespace ralivo
