#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// The icons and type names of the files that the file dialog lists, told from
// each entry's name and kind alone. Qt's own provider reads a file's first
// bytes to guess its type, and a listed file may be one whose reading never
// ends or blocks (/proc/kmsg, a device, a pipe behind a symlink): the dialog
// would hang. This one never opens a listed file.
class TListingIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase mimeTypes_;
};
