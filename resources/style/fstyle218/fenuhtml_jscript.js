// The pages of the exported documentation: the passages of a letter to fill
// in (in brackets) are marked red once the page is loaded. (No dollar sign:
// the export expands the program's macros in this file.)
jQuery(function () {
    jQuery("div.brief p").each(function () {
        var paragraph = jQuery(this);
        if (paragraph.text().indexOf("[") < 0)
            return;
        var escaped = jQuery("<div/>").text(paragraph.text()).html();
        paragraph.html(escaped.replace(/\[[^\]]*\]/g, function (passage) {
            return '<span class="ausfuellen">' + passage + '</span>';
        }));
    });
});
