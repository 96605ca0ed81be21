#pragma once

#include "draw/AuslosungOptionen.h"

#include "widgets/Dialog.h"
#include "widgets/ZweiListenDialog.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace ralivo {

class Db;

// "Spielbetrieb - Auslosung Optionen": the options of one draw with its table and umpire
// competition lists, each edited in a two-list picker.
class AuslosungOptionenDialog : public Dialog {
    Q_OBJECT
  public:
    AuslosungOptionenDialog(Db& db, Prompt& prompt, int al_id, QWidget* parent = nullptr);

    // Modal; true when the options were saved.
    bool bearbeiten();

    void tischeBearbeiten();
    void konkurrenzenBearbeiten();

  protected:
    bool speichern() override;

  private:
    using Eintrag = ZweiListenDialog::Eintrag;
    // Values not among a control's items leave it empty; OK then asks for them.
    void zeigen(const OptionWerte& o);
    void knoepfeSetzen();
    // Opens a picker on the offered entries with chosen in the destination list.
    void auswaehlen(const QString& titel, const QString& quelle, const QString& ziel,
                    const std::vector<std::pair<int, QString>>& angebot, QListWidget* liste);

    AuslosungOptionen m_optionen;
    int m_al_id = 0;
    bool m_gespeichert = false;
    std::vector<QCheckBox*> m_turopt, m_sglopt, m_srzopt;
    QComboBox* m_kohoehe = nullptr;
    QComboBox* m_kobr = nullptr;
    QComboBox* m_kosicht = nullptr;
    QComboBox* m_tiopt = nullptr;
    QComboBox* m_sropt = nullptr;
    QComboBox* m_sglep = nullptr;
    QComboBox* m_sgldp = nullptr;
    QComboBox* m_srzdr = nullptr;
    QComboBox* m_gse = nullptr;
    QListWidget* m_tische = nullptr;
    QListWidget* m_konkurrenzen = nullptr;
    QPushButton* m_tischeBearbeiten = nullptr;
    QPushButton* m_konkurrenzenBearbeiten = nullptr;
};

} // namespace ralivo
