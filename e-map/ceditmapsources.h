// "Add Map": the user names a new map and confirms its picture.  On "OK" the
// dialog checks both texts and hands them to its opener through addMap; it
// closes unless the opener reported a failure (onSetAddMapResult(0)) while
// handling that signal, so the user can try another name.
#pragma once

#include "shell/framelesswidget.h"

#include <QString>

namespace Ui {
class CEditMapSources;
}

class CEditMapSources : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 180;
    static constexpr int kNameMaxChars = 16;

    explicit CEditMapSources(QWidget *parent = nullptr);
    ~CEditMapSources() override;

    void setFile(const QString &path);

    // The picture chooser of the map ("Browse", the process's current
    // folder, the picture filter); empty when the user cancelled.  Tests
    // queue their choices through the file-dialog seam.
    static QString browsePicture(QWidget *parent);
    // The characters a map name must not hold.
    static const QString &forbiddenNameCharacters();

public slots:
    void onSetAddMapResult(int result);

signals:
    void addMap(QString fileName, QString mapName);

private slots:
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_browse_clicked();

private:
    QString fileName;
    QString mapName;
    QString description;
    int m_nAddMapResult = 1;
    Ui::CEditMapSources *ui = nullptr;
};
