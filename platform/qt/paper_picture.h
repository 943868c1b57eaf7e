// A recorded page that paints as a sheet of paper: the picture answers with a printer's
// size and resolution, so what QtDc lays out on it is what that printer would get.
#pragma once

#include <QPicture>
#include <QSize>

namespace kpx {

class PaperPicture : public QPicture {
public:
    // paper: the whole sheet in device pixels at dpi.
    PaperPicture(QSize paper, int dpi);

    QSize Paper() const { return m_paper; }
    int Dpi() const { return m_dpi; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_paper;
    int m_dpi;
};

} // namespace kpx
