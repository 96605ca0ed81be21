#pragma once

#include "centraldata/Anschriften.h"

#include "widgets/Dialog.h"

#include <array>
#include <optional>

class QLineEdit;

namespace ralivo {

class Db;
class Prompt;

// "Anschrift Neu/Ändern". OK closes only when the address was saved (with its
// copy-on-change); Cancel leaves the database as it was.
class AnschriftDialog : public Dialog {
    Q_OBJECT
  public:
    // The fields in the order of the window.
    enum Feld {
        Name,
        Vorname,
        Strasse,
        Plz,
        Ort,
        TelPr,
        TelDi,
        FaxPr,
        FaxDi,
        Handy,
        EMail,
        Blz,
        Konto,
        Bank,
        Anzahl
    };

    AnschriftDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    std::optional<int> neu();
    // The key that holds the changed address (a copy's when one was made) or nullopt.
    std::optional<int> aendern(int n_id);

    AnschriftDaten werte() const;
    QLineEdit* feld(Feld f) const { return m_felder[f]; }
    int tag() const { return m_tag; } // 1 new, 0 change

  protected:
    bool speichern() override;

  private:
    void zeigen(const AnschriftDaten& d);

    Anschriften m_anschriften;
    int m_tag = 1;
    int m_n_id = 0;
    std::optional<int> m_ergebnis;
    std::array<QLineEdit*, Anzahl> m_felder{};
};

} // namespace ralivo
