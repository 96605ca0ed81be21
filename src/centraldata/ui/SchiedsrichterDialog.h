#pragma once

#include "centraldata/Schiedsrichter.h"

#include "widgets/Dialog.h"

#include <optional>

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ralivo {

class Db;

// "Neu/Ändern Schiedsrichter": the umpire's address, the tables and competitions he may
// serve, and his status.
class SchiedsrichterDialog : public Dialog {
    Q_OBJECT
  public:
    SchiedsrichterDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new sr_id or nullopt.
    std::optional<int> neu(int t_id);
    // Modal; true when the umpire was changed.
    bool aendern(int sr_id);

    void tischeBearbeiten();
    void konkurrenzenBearbeiten();

  protected:
    bool speichern() override;

  private:
    void zeigen(const SchiedsrichterDaten& w);
    void anschriftenLaden(int n_id);
    void anschriftenOeffnen();
    int anschrift() const;
    void knoepfeSetzen();
    SchiedsrichterDaten werte() const;

    Db& m_db;
    Schiedsrichter m_sr;
    int m_t_id = 0;
    int m_sr_id = 0;
    std::optional<int> m_ergebnis;
    std::vector<SchiedsrichterAuswahl> m_tischAuswahl;
    std::vector<SchiedsrichterAuswahl> m_konkurrenzAuswahl;
    QComboBox* m_anschrift = nullptr;
    QRadioButton* m_tischeAlle = nullptr;
    QRadioButton* m_tischeBestimmte = nullptr;
    QListWidget* m_tische = nullptr;
    QPushButton* m_tischeBearbeiten = nullptr;
    QRadioButton* m_konkurrenzenAlle = nullptr;
    QRadioButton* m_konkurrenzenBestimmte = nullptr;
    QListWidget* m_konkurrenzen = nullptr;
    QPushButton* m_konkurrenzenBearbeiten = nullptr;
    QRadioButton* m_deaktiv = nullptr;
    QRadioButton* m_aktiv = nullptr;
};

} // namespace ralivo
