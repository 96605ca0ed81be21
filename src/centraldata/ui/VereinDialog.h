#pragma once

#include "centraldata/Anschriften.h"
#include "centraldata/Gebiete.h"
#include "centraldata/Vereine.h"

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ralivo {

class Db;
class Prompt;

// "Verein Neu/Ändern": club number and names, region, contact and invoice address.
// OK closes only when the club was saved (with its copy-on-change); Cancel leaves the
// database as it was.
class VereinDialog : public Dialog {
    Q_OBJECT
  public:
    VereinDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new club's key or nullopt. g_id presets the region (0: none).
    std::optional<int> neu(int g_id = 0);
    // Modal; the key that holds the changed club (a copy's when one was made) or nullopt.
    std::optional<int> aendern(int v_id);

    VereinDaten werte() const;
    int tag() const { return m_tag; } // 1 new, 0 change

    QLineEdit* vnrFeld() const { return m_vnr; }
    QLineEdit* vereinFeld() const { return m_verein; }
    QLineEdit* vereinLgFeld() const { return m_vereinLg; }
    QComboBox* gebietAuswahl() const { return m_gebiet; }
    QComboBox* anschriftAuswahl() const { return m_anschrift; }
    QComboBox* rechnungAuswahl() const { return m_rechnung; }
    QPushButton* anschriftenKnopf() const { return m_anschriften; }
    // Selects the entry of an id in a lookup (0: the empty entry).
    static void waehle(QComboBox* auswahl, int id);

  protected:
    bool speichern() override;

  private:
    void lookupsLaden();
    void anschriftenOeffnen();
    void zeigen(const VereinDaten& d);

    Db& m_db;
    Vereine m_vereine;
    Gebiete m_gebiete;
    Anschriften m_anschriftenDienst;
    int m_tag = 1;
    int m_v_id = 0;
    std::optional<int> m_ergebnis;

    QLineEdit* m_vnr = nullptr;
    QLineEdit* m_verein = nullptr;
    QLineEdit* m_vereinLg = nullptr;
    QComboBox* m_gebiet = nullptr;
    QComboBox* m_anschrift = nullptr;
    QComboBox* m_rechnung = nullptr;
    QPushButton* m_anschriften = nullptr;
};

} // namespace ralivo
