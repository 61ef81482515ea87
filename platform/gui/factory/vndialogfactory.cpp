#include "gui/factory/vndialogfactory.h"

#include "gui/dialogs/zwindialog.h"

#include <QRegularExpression>

vnDialogFactory* vnDialogFactory::getDialogFactory()
{
    static vnDialogFactory factory;
    return &factory;
}

QHash<QString, vnDialogFactory::Builder>& vnDialogFactory::builders()
{
    static QHash<QString, Builder> registered;
    return registered;
}

void vnDialogFactory::registerDialog(const QString& key, const Builder& builder)
{
    builders().insert(key.toUpper(), builder);
}

QString vnDialogFactory::registrationKey(const QString& dlgPath)
{
    static const QRegularExpression person(QStringLiteral("\\[[^\\]]*\\]"));
    return QString(dlgPath).remove(person).toUpper();
}

zWinDialog* vnDialogFactory::buildDialog(const QString& dlgPath, QWidget* parent) const
{
    const Builder builder = builders().value(registrationKey(dlgPath));
    return builder ? builder(dlgPath, parent) : nullptr;
}

bool vnDialogFactory::hasDialog(const QString& dlgPath) const
{
    return builders().contains(registrationKey(dlgPath));
}
