; Korvane message template (docs/templates.md tells every directive).
;
; Lines starting with ";" are comments. A line may start with an area kind
; (@net @echo @local @news @email) and then a message kind (@new @reply
; @quoted @comment @forward @moved @changed): it is used only for such
; messages. @position marks the line the cursor starts on.
;
@moved* Reply to a message in @oecho (@odesc)
@moved
@changed* Changed by @cname (@caddr), @cdate @ctime.
@changed
@replyIn a message of @odate @otime, @oname wrote to @dname about "@osubject".
@reply
@quoted@odate @otime, @oname wrote to @dname:
@quoted
@comment@odate @otime, @oname wrote to @dname:
@comment
Hello @tfname!

@position
@quoted@quote
@quoted
@comment@quote
@comment

@forward* Forwarded from @oecho by @cname (@caddr).
@forward* Originally from @oname (@oaddr), @odate @otime.
@forward* Originally to @dname.
@forward
@forward@message
@forward
Regards, @cfname

@tagline
@net--- @longpid
@echo--- @longpid
@local--- @longpid
@echo * Origin: @origin (@caddr)
