// The one rule for every picture the station opens: only a regular file is read, and nothing else blocks or reaches
// a decoder.
#include "platform/file_start.h"
#include "support/special_files.h"
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station;
using namespace station::testing;

// makeBadFiles gives one path per kind that is not a plain picture file. An empty file reads as
// FileStart::Empty and each other kind as NotAFile. In every case no bytes are read and both
// loaders return a null image. rescued() turning true means an open of the path had to be freed
// from blocking.
TEST(PictureFile, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    for (const BadFile& bad : makeBadFiles(dir.path(), QStringLiteral(".png"))) {
        FifoRescue rescue(bad.path);
        QByteArray bytes;
        EXPECT_EQ(readPictureFile(bad.path, bytes),
                  bad.kind == std::string("empty") ? FileStart::Empty : FileStart::NotAFile)
            << bad.kind;
        EXPECT_TRUE(bytes.isEmpty()) << bad.kind;
        EXPECT_TRUE(loadPicture(bad.path).isNull()) << bad.kind;
        EXPECT_TRUE(loadPixmap(bad.path).isNull()) << bad.kind;
        EXPECT_FALSE(rescue.rescued()) << bad.kind << ": blocked opening it";
    }
}

// A 64 by 32 green picture comes back from both loaders at its full size and with its colour.
TEST(PictureFile, ARegularPictureLoadsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(path));
    EXPECT_EQ(loadPicture(path).size(), QSize(64, 32));
    EXPECT_EQ(loadPixmap(path).size(), QSize(64, 32));
    EXPECT_EQ(loadPicture(path).pixelColor(10, 10), QColor(Qt::green));
}
