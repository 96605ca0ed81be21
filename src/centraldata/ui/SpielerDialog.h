#pragma once

#include "centraldata/Spieler.h"

#include "widgets/Dialog.h"

#include <optional>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace ralivo {

class Db;
class Prompt;

// "Spieler Neu/Ändern". OK closes only when the player was saved (with its
// copy-on-change); Cancel leaves the database as it was.
class SpielerDialog : public Dialog {
    Q_OBJECT
  public:
    SpielerDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new player's key (in club v_id) or nullopt.
    std::optional<int> neu(int v_id);
    // Modal; the key that holds the changed player (a copy's when one was made) or nullopt.
    std::optional<int> aendern(int sl_id, int v_id);

    SpielerDaten werte() const;
    int tag() const { return m_tag; } // 1 new, 0 change

    QLineEdit* nameFeld() const { return m_name; }
    QLineEdit* vornameFeld() const { return m_vorname; }
    QLineEdit* gebdatumFeld() const { return m_gebdatum; }
    QLineEdit* spielnrFeld() const { return m_spielnr; }
    QLineEdit* clIntnrFeld() const { return m_clIntnr; }
    QLineEdit* qttrFeld() const { return m_qttr; }
    QLineEdit* turlzFeld() const { return m_turlz; }
    QRadioButton* maennlich() const { return m_maennlich; }
    QRadioButton* weiblich() const { return m_weiblich; }

  protected:
    bool speichern() override;

  private:
    void zeigen(const SpielerDaten& d);

    Spieler m_spieler;
    int m_tag = 1;
    int m_sl_id = 0;
    int m_v_id = 0;
    std::optional<int> m_ergebnis;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_vorname = nullptr;
    QLineEdit* m_gebdatum = nullptr;
    QLineEdit* m_spielnr = nullptr;
    QLineEdit* m_clIntnr = nullptr;
    QLineEdit* m_qttr = nullptr;
    QLineEdit* m_turlz = nullptr;
    QButtonGroup* m_geschlecht = nullptr;
    QRadioButton* m_maennlich = nullptr;
    QRadioButton* m_weiblich = nullptr;
};

} // namespace ralivo
