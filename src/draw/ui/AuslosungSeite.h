#pragma once

#include "draw/Auslosen.h"
#include "draw/AuslosungTab.h"
#include "draw/Auslosungen.h"
#include "draw/Platzierung.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTableView;

namespace ralivo {

class Db;
class ListenModell;
class Prompt;

// The tab "Auslosung" of the main window: the draws of the tournament, their commands and
// the buttons of each kind, with a tab per group.
class AuslosungSeite : public QWidget {
    Q_OBJECT
  public:
    struct Hooks {
        // A draw, its fields or its state changed: the main tree and menu follow.
        std::function<void()> baumNeu;
        // A text for the status bar.
        std::function<void(const QString&)> status;
        // An automatic draw ran: the line of rlv_auslosung.log.
        std::function<void(int al_id, const QString& caption, const QString& setzen, quint32 seed)> protokoll;
    };

    AuslosungSeite(Db& db, Prompt& prompt, Hooks hooks, QWidget* parent = nullptr);

    // Lists the draws of the tournament and selects al_id (the first when absent).
    void zeigeTurnier(int t_id, int al_id = 0);
    // Selects a draw and the tab of the field's group (a node of the main tree).
    void waehle(int al_id, int syf_id = 0);
    int aktuelleAuslosung() const;

    void neu();
    void aendern();
    void loeschen();
    void aktivSchalten(bool aktiv);
    void gruppenkonfiguration();
    void koFeldKonfiguration();
    void optionen();
    // "&Auslosen" through "Setzen nach Q-TTR", and "&Auslosen &Rückgängig" of the last run.
    void auslosen();
    void rueckgaengig();
    // "&Auslosen Gruppe in KO" through "Gruppe - Platz 1 - KO setzen".
    void gruppeInKo();
    // "&KO Auslosung setzen" / "&KO Auslosung entfernen" for the participant selected.
    void koAuswahl(bool setzen);
    // The manual operations on the selected position of the group shown.
    void zuordnen();
    void entfernen();
    void tauschen();
    void gruppeLeeren();
    void alleLeeren();
    void freilos(bool setzen);
    void sperren(bool sperren);
    void ausserKonkurrenz(bool ausser);
    // "Auslosung &prüfen".
    void pruefen();

    // The command of a button whose action comes later (placement, schedule, …); the button
    // is enabled by its rule once it has one.
    void setBefehl(const QString& knopf, std::function<void()> befehl);
    // The field of the group tab shown, 0 for none.
    int aktuellesFeld() const;

    // The buttons of the tab by their caption without "&".
    QPushButton* knopf(const QString& text) const;
    QCheckBox* aktivSchalter() const { return m_aktiv; }
    QComboBox* auswahl() const { return m_auswahl; }
    QComboBox* raster() const { return m_raster; }
    QTabBar* gruppen() const { return m_gruppen; }
    QString wert(const QString& label) const;
    // The first position remembered by "Spieler &tauschen", empty when none.
    QString tauschText() const;
    QTableView* positionen() const { return m_positionen; }
    QTableView* teilnehmer() const { return m_teilnehmer; }

  private:
    void auslosungZeigen();
    QPushButton* neuerKnopf(const QString& text);
    void artKnoepfeLegen();
    void positionenLesen();
    void teilnehmerLesen();
    void sortieren(int spalte);
    // The group and position selected; nullopt when no position is selected.
    std::optional<std::pair<int, int>> gewaehltePosition() const;
    // After a change: the draw re-read, the position selected before selected again.
    void nachPositionsAenderung(int al_id, std::optional<std::pair<int, int>> position);
    // The paired lock and out-of-competition buttons follow the selected position.
    void paareZeigen();
    // The buttons that follow the participant selected in the list of unplaced ones.
    void teilnehmerKnoepfe();
    // An automatic run with the waiting panel; its seed goes to the status bar and the log.
    void laufen(const AuslosungZeile& z, const QString& setzen,
                const std::function<std::optional<AuslosungsLauf>(Auslosen&)>& lauf);
    // Re-reads the tab after a change and lets the main window follow.
    void geaendert(int al_id);

    Db& m_db;
    Prompt& m_prompt;
    Hooks m_hooks;
    Auslosungen m_auslosungen;
    AuslosungTab m_tab;
    int m_t_id = 0;
    int m_gezeigt = 0; // the draw whose groups the tabs show
    // The placement groups of the last automatic draw, whichever draw is shown now.
    Platzliste m_letzterLauf;
    QComboBox* m_raster = nullptr;
    std::vector<int> m_gruppenNr; // grnr per group tab
    std::vector<int> m_sperren;   // sperre per row of the position list
    struct Tausch {
        int al_id = 0, grnr = 0, posnr = 0;
    };
    std::optional<Tausch> m_tausch;
    QLabel* m_tauschText = nullptr;
    QLabel* m_ausStarterliste = nullptr; // players active in other draws, with their hints
    QLabel* m_inAuslosung = nullptr;
    bool m_sperrenSichtbar = false, m_ausserSichtbar = false;
    bool m_bearbeiten = false;            // positions may be edited: a draw with a field, not active
    bool m_koAuswahlSichtbar = false;     // a knockout draw with its field, depending on another draw
    bool m_nachRueckgaengig = false;      // "&Auslosen &Rückgängig" ran on the draw shown
    std::vector<int> m_teilnehmerAuswahl; // marker in the draw depended on, per row of the list
    QLabel* m_rasterText = nullptr;
    QWidget* m_warten = nullptr;
    QProgressBar* m_fortschritt = nullptr;
    QComboBox* m_auswahl = nullptr;
    QLabel* m_konkurrenz = nullptr;
    QLabel* m_anzahl = nullptr;
    QLabel* m_abhaengig = nullptr;
    QCheckBox* m_aktiv = nullptr;
    QLabel* m_betrieb = nullptr;
    QTabBar* m_gruppen = nullptr;
    QGridLayout* m_art = nullptr;
    std::map<QString, QPushButton*> m_knoepfe;
    std::map<QString, std::function<void()>> m_befehle;
    ListenModell* m_positionsModell = nullptr;
    ListenModell* m_teilnehmerModell = nullptr;
    QTableView* m_positionen = nullptr;
    QTableView* m_teilnehmer = nullptr;
};

} // namespace ralivo
