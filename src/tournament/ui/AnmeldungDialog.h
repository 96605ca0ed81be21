#pragma once

#include "tournament/Anmeldungen.h"
#include "widgets/Dialog.h"

#include <QList>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ralivo {

class Db;

// "Anmeldung Neu/Ändern": one player's registration with its competitions, criteria and
// handicap classes. OK closes only when the registration was saved.
class AnmeldungDialog : public Dialog {
    Q_OBJECT
  public:
    static constexpr int kKriterien = 6;
    static constexpr int kVorgabeKlassen = 4;

    AnmeldungDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal, new mode: the new am_id, or nullopt. v_id 0 takes the player's club.
    std::optional<int> neu(int t_id, int sl_id, int v_id = 0);
    // Modal, change mode: true when saved.
    bool aendern(int am_id);

    const AnmeldungFormular& formular() const { return m_f; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* gebdatumLabel() const { return m_gebdatum; }
    QComboBox* vereinAuswahl() const { return m_verein; }
    QListWidget* konkurrenzListe() const { return m_konkurrenzen; }
    QLineEdit* kriteriumFeld(int i) const { return m_kriterium[i]; }
    QLabel* kriteriumLabel(int i) const { return m_kriteriumLabel[i]; }
    QGroupBox* vorgabeBereich() const { return m_vorgabe; }
    QComboBox* vorgabeAuswahl(int i) const { return m_vorgabeWahl[i]; }

  protected:
    bool speichern() override;

  private:
    bool oeffnen(std::optional<AnmeldungFormular> f);
    // The form from what the window shows, and back.
    void uebernehmen();
    void zeigen();
    void vereinGewaehlt();
    void spielerAendern();
    void andererSpieler();
    void vereinAendern();

    Db& m_db;
    AnmeldungFormular m_f;
    std::optional<int> m_neuId;
    bool m_zeigt = false; // while zeigen() fills the fields

    QLabel* m_name = nullptr;
    QLabel* m_vorname = nullptr;
    QLabel* m_gebdatum = nullptr;
    QComboBox* m_verein = nullptr;
    QLineEdit* m_stnr = nullptr;
    QLineEdit* m_qttr = nullptr;
    QCheckBox* m_anwesend = nullptr;
    QCheckBox* m_nachmeld = nullptr;
    QListWidget* m_konkurrenzen = nullptr;
    QLabel* m_kriteriumLabel[kKriterien] = {};
    QLineEdit* m_kriterium[kKriterien] = {};
    QGroupBox* m_vorgabe = nullptr;
    QLabel* m_vorgabeLabel[kVorgabeKlassen] = {};
    QComboBox* m_vorgabeWahl[kVorgabeKlassen] = {};
};

} // namespace ralivo
