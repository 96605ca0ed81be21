#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace ralivo {

// OK and "&Abbrechen" of the edit windows. OK runs the dialog's accept(), which saves
// through its service and closes only when that succeeded.
inline QDialogButtonBox* okAbbrechen(QDialog* dialog) {
    auto* box = new QDialogButtonBox;
    QPushButton* ok = box->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* abbrechen = box->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setObjectName(QStringLiteral("abbrechen"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace ralivo
