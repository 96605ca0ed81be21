#pragma once

#include "centraldata/Gebiete.h"

#include "widgets/Dialog.h"

#include <optional>

class QLineEdit;

namespace ralivo {

class Db;
class Prompt;

// "Gebiet Neu/Ändern": name and abbreviation of a region. OK closes only when the
// region was saved.
class GebietDialog : public Dialog {
    Q_OBJECT
  public:
    GebietDialog(Db& db, Prompt& prompt, QWidget* parent = nullptr);

    // Modal; the new region's key (below gu_id, 0 for the top level) or nullopt.
    std::optional<int> neu(int gu_id);
    // Modal; true when the region was changed.
    bool aendern(int g_id);

    QLineEdit* gebietFeld() const { return m_gebiet; }
    QLineEdit* abkzFeld() const { return m_abkz; }
    int tag() const { return m_tag; } // 1 new, 0 change

  protected:
    bool speichern() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Gebiete m_gebiete;
    int m_tag = 1;
    int m_g_id = 0;
    int m_gu_id = 0;
    std::optional<int> m_ergebnis;
    QLineEdit* m_gebiet = nullptr;
    QLineEdit* m_abkz = nullptr;
};

} // namespace ralivo
