#pragma once
// Fixtures the view tests share. A test class derives from one of them beside QObject, builds it in
// init() and takes it down in cleanup(), so every test function starts from a fresh model.
#include <memory>

#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/main_window.h"

#include "main_window/main_window_view.h"

#include "../core/fake_platform.h"

namespace orvel::testing {

/// The main window model and its view over a recording platform whose folders are one temporary
/// folder, kept for the whole test class.
class main_window_fixture {
protected:
    /// Builds the model and the view, opens the window and waits until it is shown; false when it
    /// never is.
    bool open_main_window(point mouse, version_numbers numbers) {
        plat_ = std::make_unique<fake_platform>();
        plat_->data_folder = plat_->docs_folder = dir_.path().toStdString();
        plat_->mouse = mouse;
        plat_->numbers = numbers;
        model_ = std::make_unique<main_window>(*plat_);
        view_ = std::make_unique<main_window_view>(*model_, *plat_);
        model_->open();
        return QTest::qWaitForWindowExposed(view_.get());
    }

    void close_main_window() {
        view_.reset();
        model_.reset();
        plat_.reset();
    }

    /// Clicks the middle of a cell of a table, scrolled into sight first.
    static void click_cell(QAbstractItemView* view, int row, int col) {
        const QModelIndex at = view->model()->index(row, col);
        view->scrollTo(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    }

    QTemporaryDir dir_;
    std::unique_ptr<fake_platform> plat_;
    std::unique_ptr<main_window> model_;
    std::unique_ptr<main_window_view> view_;
};

/// The main window model without its view, with the view of one of its other windows installed on
/// a host widget that stands in for the main window.
class window_host_fixture {
protected:
    using installer = void (*)(main_window& model, QWidget* main_widget);

    void open_host(installer install) {
        plat_ = std::make_unique<fake_platform>();
        model_ = std::make_unique<main_window>(*plat_);
        host_ = std::make_unique<QWidget>();
        install(*model_, host_.get());
    }

    void close_host() {
        host_.reset();
        model_.reset();
        plat_.reset();
    }

    std::unique_ptr<fake_platform> plat_;
    std::unique_ptr<main_window> model_;
    std::unique_ptr<QWidget> host_;
};

} // namespace orvel::testing
