#pragma once
#include <memory>
#include <vector>

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>

namespace qorvel {

// One case node to attach.
struct CaseTreeRow {
    QString caption;
    QString category;
    bool male = false;
    int id = 0;
};

// The nodes of the case tree: category nodes, and case nodes that each hold
// the id of their case. In the style "分类显示" the category nodes are the top
// level and the case nodes their children; in "列表显示" the case nodes are
// the top level. Every change of nodes (building, adding, renaming, moving
// and deleting a node) goes through this model; the view only shows it.
class CaseTreeModel : public QAbstractItemModel {
public:
    // The pictures of the nodes, by their place in the tree's image list.
    enum Image : int { kFemale = 0, kMale = 1, kCategory = 2, kSelected = 4 };
    // The id of a node that holds no case.
    static constexpr int kNoCase = -1;

    using CaseRow = CaseTreeRow;

    explicit CaseTreeModel(QObject* parent = nullptr);
    ~CaseTreeModel() override;

    // The pictures: drawn by code, one per sex and one for a category; a case
    // node shows `selected` while it is selected.
    void SetIcons(const QIcon& female, const QIcon& male, const QIcon& category, const QIcon& selected);

    // ---- node operations -------------------------------------------------------
    // Removes every node.
    void Clear();
    // A category node at the end of the top level.
    QModelIndex AddCategoryNode(const QString& caption);
    // A case node at the end of parent's children (the top level for an
    // invalid parent).
    QModelIndex AddCaseNode(const QModelIndex& parent, const QString& caption, bool male, int id);
    // Attaches rows in their order. byCategory: each under the first category
    // node of its category (Latin letters compared without case), made at the
    // end of the top level when there is none; otherwise at the top level.
    void AppendCases(const std::vector<CaseRow>& rows, bool byCategory);
    bool SetCaption(const QModelIndex& node, const QString& caption);
    // A case node's caption and picture (by sex).
    bool SetCaseNode(const QModelIndex& node, const QString& caption, bool male);
    // Moves a case node to the end of another parent's children; its new index.
    QModelIndex MoveNode(const QModelIndex& node, const QModelIndex& newParent);
    // Removes a node with its children.
    bool RemoveNode(const QModelIndex& node);

    // ---- reading ------------------------------------------------------------------
    // The case id of a node; kNoCase for a category node or an invalid index.
    int CaseId(const QModelIndex& node) const;
    // 0 for a top-level node, 1 for its children; -1 for an invalid index.
    static int Level(const QModelIndex& node);
    // The first top-level node whose caption equals caption (Latin letters
    // compared without case), or an invalid index.
    QModelIndex FindTopLevel(const QString& caption) const;
    // The ids of the case nodes at a level, top to bottom.
    std::vector<int> CaseIds(int level) const;
    // The first case node at a level holding id, or an invalid index.
    QModelIndex FindCase(int id, int level) const;
    // Number of case nodes.
    int CaseCount() const { return caseCount_; }

    // ---- QAbstractItemModel ---------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node;

    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(Node* node) const;
    Node* AppendChild(Node* parent, std::unique_ptr<Node> child);
    Node* TopLevelNamed(const QString& caption) const;
    static void Renumber(Node* parent, int from);
    int CountCases(const Node* node) const;

    std::unique_ptr<Node> root_;
    int caseCount_ = 0;
    QIcon female_, male_, category_;
};

}  // namespace qorvel
