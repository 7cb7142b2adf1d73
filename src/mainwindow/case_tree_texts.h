#pragma once

namespace qorvel {

// The texts of the case tree.

// The one answer of every command that refuses while the tree is being filled.
inline constexpr const char* kTreeBusyMessage = "请等待案例加载完毕！";

// The window caption while a build reads and sorts its cases, and while
// "显示全部案例" loads.
inline constexpr const char* kTreeBuildingCaption = "数据处理.....";
inline constexpr const char* kTreeLoadingCaption = "加载.....";

// "显示全部案例".
inline constexpr const char* kNoCasesMessage = "没有记录，无从显示。";
inline constexpr const char* kManyCasesMessage = "记录总数有点多，确定后请等待操作完成！";

// "调整字体".
inline constexpr const char* kFontSetMessage = "设置完成";

// The count text under the remark prompt when there are more cases than the tree shows at start.
inline constexpr const char* kCaseTotalFormat =
    "案例总数大致：%d个，可以在树表上按鼠标右键，点击“条件查找”，然后再点“全部案例”！";

// The close while cases load.
inline constexpr const char* kStopLoadingQuestion = "是否停止显示案例？";
inline constexpr const char* kStopLoadingCaption = "显示案例";

}  // namespace qorvel
