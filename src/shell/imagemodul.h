#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

// The pictures of the main menu, the navigation buttons and the info window: 51 pictures
// of 32 x 32 pixels, addressed by their index as the menu has always numbered them.
class TImageModule : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnzahl = 51;
    static constexpr int kGroesse = 32;

    // Indices of the pictures the windows use besides the menu's own.
    static constexpr int kLogo = 0;
    static constexpr int kEnde = 1;
    static constexpr int kSuche = 2;

    explicit TImageModule(QObject* parent = nullptr);

    QList<QPixmap> ImageList32;

    // An index outside the list gives an empty icon.
    QIcon icon(int index) const;

    // Draws picture `index` at any size; the list holds it at 32 x 32.
    static QPixmap zeichnen(int index, int groesse = kGroesse);
};

extern TImageModule* ImageModule;
